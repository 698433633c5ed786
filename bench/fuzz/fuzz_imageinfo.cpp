// libFuzzer entry for CImageInfo: any bytes as a file's head. Besides the sanitizers it checks
// the ranges of the results and that stopping the scan early at the end of the data never
// changes the result.
#include "intake/imageinfo.h"

#include <cstdlib>
#include <cstring>

namespace {

using snv::intake::CImageInfo;
using snv::intake::HeaderBuffer;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static CImageInfo info; // reused, as callers do, so stale bytes would show
    info.ReadImageInfoFromBytes({data, size});
    check(info.ImageType() >= 0 && info.ImageType() <= 4);
    check(info.Width() >= 0 && info.Width() <= 65535);
    check(info.Height() >= 0 && info.Height() <= 65535);
    check(info.ImageType() != 0 || (info.Width() == 0 && info.Height() == 0 && info.Depth() == 0));

    static HeaderBuffer padded;
    padded.fill(0);
    std::memcpy(padded.data(), data, std::min(size, padded.size()));
    const snv::intake::ImageHeader full = snv::intake::decodeImageHeader(padded);
    check(full.type == info.ImageType() && full.width == info.Width() && full.height == info.Height()
          && full.depth == info.Depth());
    return 0;
}
