// Works out an image file's kind, size and colour depth from its first 64 KiB, without decoding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace snv::intake {

// Only this many leading bytes of a file are ever looked at; bytes past the end of a shorter
// file count as 0.
inline constexpr std::size_t kHeaderBufferSize = 65536;
using HeaderBuffer = std::array<std::uint8_t, kHeaderBufferSize>;

enum ImageKind : std::int32_t { UnknownImage = 0, GifImage = 1, JpegImage = 2, PngImage = 3, BmpImage = 4 };

struct ImageHeader {
    std::int32_t width = 0;  // low 16 bits of the stored width
    std::int32_t height = 0; // low 16 bits of the stored height
    std::uint8_t depth = 0;  // bits per pixel, 255 at most
    std::int32_t type = UnknownImage;
};

// `validBytes` is how much of `buffer` came from the file; the rest must be 0. It only lets the
// JPEG scan stop early where nothing but zeros is left; the result is the same without it.
ImageHeader decodeImageHeader(const HeaderBuffer &buffer, std::size_t validBytes = kHeaderBufferSize);

} // namespace snv::intake
