// Builders for hand-made image headers.
#include "headerbytes.h"

namespace snv::test {
namespace {

// Only the low 8 bits of each value are kept, so callers can pass shifted values without masking
// them: bytes({0x1234 >> 8, 0x1234}) gives 12 34.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value & 0xFF));
    return result;
}

} // namespace

QByteArray bigEndian16(int value)
{
    return bytes({value >> 8, value});
}

QByteArray bigEndian32(std::uint32_t value)
{
    // The high half goes first, so 0x00010203 becomes 00 01 02 03.
    return bigEndian16(int(value >> 16)) + bigEndian16(int(value & 0xFFFF));
}

QByteArray littleEndian16(int value)
{
    return bytes({value, value >> 8});
}

QByteArray littleEndian32(std::uint32_t value)
{
    // The low half goes first, so 0x00010203 becomes 03 02 01 00.
    return littleEndian16(int(value & 0xFFFF)) + littleEndian16(int(value >> 16));
}

QByteArray pngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType)
{
    // The IHDR length is 13: width 4 + height 4 + bit depth, colour type, compression, filter and
    // interlace at 1 byte each.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + "IHDR" + bigEndian32(width) + bigEndian32(height)
        + bytes({bitDepth, colourType, 0, 0, 0}) + QByteArray(4, '\x5A');
}

QByteArray gifHeader(int width, int height, int packedFields)
{
    return QByteArray("GIF89a") + littleEndian16(width) + littleEndian16(height) + bytes({packedFields, 0, 0});
}

QByteArray bmpHeader(std::int32_t width, std::int32_t height, int bitCount)
{
    // File size and reserved fields are left zero. The pixel offset is 54, that is 14 for the file
    // header plus 40 for BITMAPINFOHEADER. The 24 trailing zeros fill out that 40-byte header: 40
    // − size 4 − width 4 − height 4 − planes 2 − bit count 2.
    return QByteArray("BM") + littleEndian32(0) + littleEndian32(0) + littleEndian32(54) + littleEndian32(40)
        + littleEndian32(std::uint32_t(width)) + littleEndian32(std::uint32_t(height)) + littleEndian16(1)
        + littleEndian16(bitCount) + QByteArray(24, '\0');
}

QByteArray jpegStart()
{
    return QByteArray("\xFF\xD8", 2);
}

QByteArray jpegSegment(int code, const QByteArray &payload)
{
    // The length counts its own two bytes but not the marker, so a 3-byte payload is written as 00
    // 05.
    return bytes({0xFF, code}) + bigEndian16(int(payload.size()) + 2) + payload;
}

QByteArray jpegFrame(int code, int height, int width, int components)
{
    // The payload is precision 8, height, width and the component count, then three bytes per
    // component: an id counting up from 1, sampling 0x11 and table 0. This gives 6 + 3 ×
    // components bytes in all.
    QByteArray payload = bytes({8}) + bigEndian16(height) + bigEndian16(width) + bytes({components});
    for (int c = 0; c < components; ++c)
        payload += bytes({c + 1, 0x11, 0});
    return jpegSegment(code, payload);
}

} // namespace snv::test
