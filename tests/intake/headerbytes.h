// Builders for hand-made image headers, for cases no real tool writes (malformed, extreme).
#pragma once

#include <QByteArray>

#include <cstdint>

namespace snv::test {

QByteArray bigEndian16(int value);
QByteArray bigEndian32(std::uint32_t value);
QByteArray littleEndian16(int value);
QByteArray littleEndian32(std::uint32_t value);

// Signature and IHDR chunk (with a dummy CRC).
QByteArray pngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType);
// "GIF89a" and the logical screen descriptor.
QByteArray gifHeader(int width, int height, int packedFields);
// File header and BITMAPINFOHEADER; a negative height is a top-down image.
QByteArray bmpHeader(std::int32_t width, std::int32_t height, int bitCount);

// Start of image (FF D8) only.
QByteArray jpegStart();
// A marker segment: FF, the code, the length (payload + 2) and the payload.
QByteArray jpegSegment(int code, const QByteArray &payload);
QByteArray jpegFrame(int code, int height, int width, int components);

} // namespace snv::test
