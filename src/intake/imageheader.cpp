// Signature tests for PNG, GIF and BMP, then a marker walk for a JPEG frame header.
#include "intake/imageheader.h"

#include <algorithm>
#include <cstring>

namespace snv::intake {
namespace {

// Neither the signature search nor the marker walk starts at or beyond this position.
constexpr std::size_t kJpegScanLimit = 65525;

// Two bytes as high * 256 + low.
std::int32_t word(const HeaderBuffer &b, std::size_t high, std::size_t low)
{
    return b[high] * 256 + b[low];
}

// A depth too large for one byte (only a malformed header gives one) is shown as 255.
std::uint8_t clampedDepth(int bits)
{
    return static_cast<std::uint8_t>(std::min(bits, 255));
}

// Bits per pixel for a PNG colour type, or -1 for an unknown type.
int pngDepth(int colourType, int bitDepth)
{
    switch (colourType) {
    case 0:
        return bitDepth;
    case 2:
        return bitDepth * 3;
    case 3:
        return 8;
    case 4:
        return bitDepth * 2;
    case 6:
        return bitDepth * 4;
    default:
        return -1;
    }
}

void readPng(const HeaderBuffer &b, ImageHeader &h)
{
    const int depth = pngDepth(b[25], b[24]);
    if (depth < 0)
        return;
    h = {word(b, 18, 19), word(b, 22, 23), clampedDepth(depth), PngImage};
}

void readGif(const HeaderBuffer &b, ImageHeader &h)
{
    h = {word(b, 7, 6), word(b, 9, 8), static_cast<std::uint8_t>((b[10] & 7) + 1), GifImage};
}

void readBmp(const HeaderBuffer &b, ImageHeader &h)
{
    h = {word(b, 19, 18), word(b, 23, 22), b[28], BmpImage};
}

bool isStartOfFrame(int code)
{
    return (code >= 192 && code <= 195) || (code >= 197 && code <= 199) || (code >= 201 && code <= 203)
        || (code >= 205 && code <= 207);
}

// First position of FF D8 FF below `end`, or `end`.
std::size_t findStartOfImage(const HeaderBuffer &b, std::size_t end)
{
    for (std::size_t i = 0; i < end; ++i) {
        const auto *ff = static_cast<const std::uint8_t *>(std::memchr(b.data() + i, 0xFF, end - i));
        if (!ff)
            return end;
        i = static_cast<std::size_t>(ff - b.data());
        if (b[i + 1] == 0xD8 && b[i + 2] == 0xFF)
            return i;
    }
    return end;
}

// Walks from segment to segment by their lengths. A length of 0 or 1 still moves forward, so
// no file can make the walk loop.
void readJpeg(const HeaderBuffer &b, ImageHeader &h, std::size_t end)
{
    const std::size_t start = findStartOfImage(b, end);
    if (start >= end)
        return;
    std::size_t j = start + 2;
    while (j < end) {
        if (b[j] != 0xFF || b[j + 1] == 0xFF) {
            ++j;
            continue;
        }
        if (isStartOfFrame(b[j + 1])) {
            const std::size_t m = j + 1;
            h = {word(b, m + 6, m + 7), word(b, m + 4, m + 5), clampedDepth(b[m + 8] * 8), JpegImage};
            return;
        }
        j = j + 1 + static_cast<std::size_t>(word(b, j + 2, j + 3));
    }
}

} // namespace

ImageHeader decodeImageHeader(const HeaderBuffer &buffer, std::size_t validBytes)
{
    ImageHeader header;
    if (buffer[0] == 137 && buffer[1] == 'P' && buffer[2] == 'N')
        readPng(buffer, header);
    if (buffer[0] == 'G' && buffer[1] == 'I' && buffer[2] == 'F')
        readGif(buffer, header);
    if (buffer[0] == 'B' && buffer[1] == 'M')
        readBmp(buffer, header);
    if (header.type == UnknownImage)
        readJpeg(buffer, header, std::min(kJpegScanLimit, validBytes));
    return header;
}

} // namespace snv::intake
