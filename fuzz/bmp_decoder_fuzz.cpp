// Any bytes at all through the BMP decoder: the sanitizers catch reads and writes out of
// bounds; the checks below catch results that do not hold together.
#include <stdint.h>
#include <stdlib.h>

#include "plugin/display/bmp_decoder.h"

namespace {

void require(bool condition) {
    if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bmp::DecodedBmp image;
    int actionRuns = 0;
    const bmp::Status status = bmp::decodeBmpBytes(data, size, image, [&actionRuns] { ++actionRuns; });

    const bool pastTable = status != bmp::Status::NotBmp && status != bmp::Status::ShortHeader &&
                           status != bmp::Status::BadHeaderSize && status != bmp::Status::ShortColourTable;
    require(actionRuns == (pastTable ? 1 : 0));
    if (status != bmp::Status::Ok) {
        require(image.pixels.empty() || status == bmp::Status::ReadFailed);
        return 0;
    }
    const bmp::ImageLayout& l = image.layout;
    require(l.header.size == 40);
    require(l.header.width > 0 && l.header.width <= bmp::kMaxDimension);
    require(l.rows > 0 && l.rows <= static_cast<uint32_t>(bmp::kMaxDimension));
    require(l.header.compression == bmp::kCompressionRgb || l.header.compression == bmp::kCompressionBitFields);
    require(l.rowBytes % 4 == 0 &&
            static_cast<uint64_t>(l.rowBytes) * 8 >= static_cast<uint64_t>(l.header.width) * l.header.bitCount);
    require(static_cast<uint64_t>(l.rowBytes) * l.rows == l.imageBytes && l.imageBytes <= bmp::kMaxImageBytes);
    require(image.pixels.size() == l.imageBytes);
    require(l.colours.size() <= 256 && l.header.clrUsed <= l.colours.size());
    // Touch every byte: uninitialised or freed memory would show here.
    uint32_t sum = 0;
    for (uint8_t b : image.pixels) sum += b;
    return static_cast<int>(sum & 0);
}
