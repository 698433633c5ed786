// Reads an image file's kind, width, height and colour depth from its header, without decoding.
#pragma once

#include "intake/imageheader.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace snv::intake {

// Recognises PNG, GIF, BMP and JPEG. Every property is 0 until the first read and is reset at
// the start of each read; an unrecognised file leaves them all 0.
class CImageInfo {
public:
    CImageInfo();
    ~CImageInfo();

    // One read of at most 64 KiB. Returns false, with every property 0, when the file cannot be
    // opened or read; the caller decides what that means.
    bool ReadImageInfo(const QString &path);
    bool ReadImageInfo(const char *nativePath);
    // As if `bytes` were the whole file.
    void ReadImageInfoFromBytes(std::span<const std::uint8_t> bytes);

    std::int32_t Width() const { return m_header.width; }
    std::int32_t Height() const { return m_header.height; }
    std::uint8_t Depth() const { return m_header.depth; }
    std::int32_t ImageType() const { return m_header.type; }

private:
    void decode(std::size_t validBytes);

    std::unique_ptr<HeaderBuffer> m_buffer; // 64 KiB: kept off the stack
    ImageHeader m_header;
};

} // namespace snv::intake
