#include "plugin/display/bmp_decoder.h"

#include <string.h>

#include <new>

namespace bmp {
namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kLargestHeaderBytes = 124;  // BITMAPV5HEADER
constexpr uint32_t kMasksBytes = 12;
constexpr uint32_t kMaxKeptColours = 256;
// Even a stream of single-pixel runs for the largest image fits in twice its pixel bytes.
constexpr uint64_t kMaxStreamBytes = 2ull * kMaxImageBytes + 65536;

uint16_t u16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t u32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int32_t i32At(const uint8_t* p) { return static_cast<int32_t>(u32At(p)); }

// True when exactly `length` bytes arrived.
bool readExactly(Source& source, void* buffer, size_t length) {
    size_t got = 0;
    return source.read(buffer, length, &got) && got == length;
}

bool skipExactly(Source& source, uint64_t length) {
    if (length > source.remaining()) return false;
    uint8_t scratch[256];
    while (length > 0) {
        size_t step = length < sizeof scratch ? static_cast<size_t>(length) : sizeof scratch;
        if (!readExactly(source, scratch, step)) return false;
        length -= step;
    }
    return true;
}

// What the headers say, before any of it is believed.
struct FileHeaders {
    InfoHeader info;
    uint32_t headerSize = 0;
    uint32_t masks[3] = {0, 0, 0};
    memory::Buffer<Colour> colours;
};

Status readInfoHeader(Source& source, FileHeaders& file) {
    uint8_t fileHeader[kFileHeaderBytes];
    if (!readExactly(source, fileHeader, sizeof fileHeader)) return Status::NotBmp;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return Status::NotBmp;

    uint8_t header[kLargestHeaderBytes];
    if (!readExactly(source, header, 4)) return Status::ShortHeader;
    file.headerSize = u32At(header);
    InfoHeader& info = file.info;
    if (file.headerSize == kCoreHeaderBytes) {
        if (!readExactly(source, header + 4, kCoreHeaderBytes - 4)) return Status::ShortHeader;
        info.size = kInfoHeaderBytes;
        info.width = u16At(header + 4);
        info.height = u16At(header + 6);
        info.planes = u16At(header + 8);
        info.bitCount = u16At(header + 10);
        return Status::Ok;
    }
    if (file.headerSize > kLargestHeaderBytes) return Status::BadHeaderSize;
    // Sizes below 40 are taken for 40; larger headers keep extra fields we do not use.
    uint32_t bytes = file.headerSize > kInfoHeaderBytes ? file.headerSize : kInfoHeaderBytes;
    if (!readExactly(source, header + 4, bytes - 4)) return Status::ShortHeader;
    info.size = kInfoHeaderBytes;
    info.width = i32At(header + 4);
    info.height = i32At(header + 8);
    info.planes = u16At(header + 12);
    info.bitCount = u16At(header + 14);
    info.compression = u32At(header + 16);
    info.sizeImage = u32At(header + 20);
    info.xPelsPerMeter = i32At(header + 24);
    info.yPelsPerMeter = i32At(header + 28);
    info.clrUsed = u32At(header + 32);
    info.clrImportant = u32At(header + 36);

    if (info.compression == kCompressionBitFields) {
        // From the V2 header on the masks are part of the header; before that they follow it.
        const uint8_t* masks = header + kInfoHeaderBytes;
        uint8_t following[kMasksBytes];
        if (bytes < kInfoHeaderBytes + kMasksBytes) {
            if (!readExactly(source, following, sizeof following)) return Status::ShortHeader;
            masks = following;
        }
        for (int i = 0; i < 3; ++i) file.masks[i] = u32At(masks + 4 * i);
    }
    return Status::Ok;
}

// The table holds the colours-used count when non-zero, else 2^bits for 1, 4 and 8 bits.
// All of it is consumed so the pixels are found after it; at most 2^bits entries (256 for
// true colour) are kept, which is all an image can use.
Status readColourTable(Source& source, FileHeaders& file) {
    const InfoHeader& info = file.info;
    const bool indexed = info.bitCount == 1 || info.bitCount == 4 || info.bitCount == 8;
    uint64_t entries = info.clrUsed;
    if (entries == 0 && indexed) entries = uint64_t(1) << info.bitCount;
    if (entries == 0) return Status::Ok;

    const uint32_t entryBytes = file.headerSize == kCoreHeaderBytes ? 3 : 4;
    const uint64_t tableBytes = entries * entryBytes;
    if (tableBytes > source.remaining()) return Status::ShortColourTable;

    uint64_t keep = indexed ? (uint64_t(1) << info.bitCount) : kMaxKeptColours;
    if (keep > entries) keep = entries;
    if (!file.colours.resize(static_cast<size_t>(keep))) return Status::TooLarge;
    uint8_t entry[4] = {0, 0, 0, 0};
    for (Colour& colour : file.colours) {
        if (!readExactly(source, entry, entryBytes)) return Status::ShortColourTable;
        colour.blue = entry[0];
        colour.green = entry[1];
        colour.red = entry[2];
        colour.reserved = entryBytes == 4 ? entry[3] : 0;
    }
    if (!skipExactly(source, (entries - keep) * entryBytes)) return Status::ShortColourTable;
    return Status::Ok;
}

bool supportedFormat(const InfoHeader& info) {
    switch (info.compression) {
    case kCompressionRgb:
        switch (info.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
        }
    case kCompressionRle8:
        return info.bitCount == 8;
    case kCompressionRle4:
        return info.bitCount == 4;
    case kCompressionBitFields:
        return info.bitCount == 16 || info.bitCount == 32;
    default:
        return false;
    }
}

// Checks the numbers and prepares the header of the image to create.
Status prepareLayout(const FileHeaders& file, ImageLayout& layout) {
    const InfoHeader& info = file.info;
    if (!supportedFormat(info)) return Status::Unsupported;
    // 64-bit arithmetic: INT32_MIN has no positive 32-bit counterpart.
    const int64_t width = info.width;
    const int64_t rows = info.height < 0 ? -static_cast<int64_t>(info.height) : info.height;
    if (width <= 0 || rows == 0) return Status::Unsupported;
    if (width > kMaxDimension || rows > kMaxDimension) return Status::TooLarge;

    layout.header = info;
    if (!layout.colours.assign(file.colours.begin(), file.colours.end())) return Status::TooLarge;
    const bool rle = info.compression == kCompressionRle8 || info.compression == kCompressionRle4;
    if (rle) {
        layout.header.compression = kCompressionRgb;
        layout.header.sizeImage = 0;
        if (info.compression == kCompressionRle4) {
            layout.header.bitCount = 8;
            layout.header.clrUsed = static_cast<uint32_t>(file.colours.size());
        }
    }
    if (info.compression == kCompressionBitFields) {
        // The masks take the colour table's place in the image's description.
        for (int i = 0; i < 3; ++i) layout.masks[i] = file.masks[i];
        layout.colours.clear();
        layout.header.clrUsed = 0;
    }
    // Only the entries kept are handed on, so the header must not promise more.
    if (layout.header.clrUsed > file.colours.size()) {
        layout.header.clrUsed = static_cast<uint32_t>(file.colours.size());
    }

    const uint64_t rowBytes = ((static_cast<uint64_t>(width) * layout.header.bitCount + 31) / 32) * 4;
    const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(rows);
    if (imageBytes > kMaxImageBytes) return Status::TooLarge;
    layout.rowBytes = static_cast<uint32_t>(rowBytes);
    layout.rows = static_cast<uint32_t>(rows);
    layout.imageBytes = static_cast<uint32_t>(imageBytes);
    return Status::Ok;
}

// Run-length decoding into an 8-bit pixel array with rows in the file's order. Runs that
// go past the end of a row are cut at the row's end; moves past the last row end decoding.
class RleDecoder {
public:
    RleDecoder(const ImageLayout& layout, uint8_t* pixels, bool nibbles)
        : pixels_(pixels), rowBytes_(layout.rowBytes), width_(static_cast<uint32_t>(layout.header.width)),
          rows_(layout.rows), nibbles_(nibbles) {}

    void decode(const uint8_t* stream, size_t length) {
        size_t at = 0;
        while (row_ < rows_ && length - at >= 2) {
            const uint8_t count = stream[at];
            const uint8_t value = stream[at + 1];
            at += 2;
            if (count > 0) {
                for (uint32_t i = 0; i < count; ++i) {
                    put(nibbles_ ? static_cast<uint8_t>(i % 2 == 0 ? value >> 4 : value & 15) : value);
                }
                continue;
            }
            switch (value) {
            case 0:  // end of line
                x_ = 0;
                ++row_;
                break;
            case 1:  // end of bitmap
                return;
            case 2:  // move right and further in the file's row order
                if (length - at < 2) return;
                // Pixels right of the row are dropped anyway: x stops at the width.
                x_ = x_ + stream[at] < width_ ? x_ + stream[at] : width_;
                row_ += stream[at + 1];
                at += 2;
                break;
            default: {  // literal run, padded to an even number of bytes
                const size_t bytes = nibbles_ ? (value + 1u) / 2u : value;
                const size_t available = length - at < bytes ? length - at : bytes;
                for (size_t i = 0; i < available; ++i) {
                    const uint8_t b = stream[at + i];
                    if (nibbles_) {
                        put(static_cast<uint8_t>(b >> 4));
                        if (2 * i + 1 < value) put(static_cast<uint8_t>(b & 15));
                    } else {
                        put(b);
                    }
                }
                if (available < bytes) return;
                at += bytes + (bytes % 2);
                if (at > length) return;
                break;
            }
            }
        }
    }

private:
    void put(uint8_t value) {
        if (row_ < rows_ && x_ < width_) pixels_[static_cast<size_t>(row_) * rowBytes_ + x_] = value;
        // x only counts up to the width, so it cannot wrap however long the runs are.
        if (x_ <= width_) ++x_;
    }

    uint8_t* pixels_;
    uint32_t rowBytes_;
    uint32_t width_;
    uint32_t rows_;
    bool nibbles_;
    uint32_t x_ = 0;
    uint32_t row_ = 0;
};

Status readPixels(Source& source, const FileHeaders& file, const ImageLayout& layout, uint8_t* pixels) {
    const InfoHeader& info = file.info;
    if (info.compression != kCompressionRle8 && info.compression != kCompressionRle4) {
        // A file cut short inside its pixels still loads: the missing rows stay 0.
        size_t got = 0;
        return source.read(pixels, layout.imageBytes, &got) ? Status::Ok : Status::ReadFailed;
    }

    uint64_t streamBytes = info.sizeImage;
    if (streamBytes == 0) {
        streamBytes = static_cast<uint64_t>(info.width) * layout.rows * info.bitCount / 8;
    }
    // Bytes the file does not have would only be zeros (end-of-line codes that write
    // nothing), so the buffer never needs to be larger than what is left of the file.
    if (streamBytes > source.remaining()) streamBytes = source.remaining();
    if (streamBytes > kMaxStreamBytes) streamBytes = kMaxStreamBytes;
    memory::Buffer<uint8_t> stream;
    if (!stream.resize(static_cast<size_t>(streamBytes))) return Status::TooLarge;
    size_t got = 0;
    if (!source.read(stream.data(), stream.size(), &got)) return Status::ReadFailed;
    RleDecoder decoder(layout, pixels, info.compression == kCompressionRle4);
    decoder.decode(stream.data(), got);
    return Status::Ok;
}

}  // namespace

bool MemorySource::read(void* buffer, size_t length, size_t* got) {
    size_t available = size_ - position_;
    size_t n = length < available ? length : available;
    if (n > 0) memcpy(buffer, data_ + position_, n);
    position_ += n;
    *got = n;
    return true;
}

Status decodeBmp(Source& source, Sink& sink) {
    FileHeaders file;
    Status status = readInfoHeader(source, file);
    if (status != Status::Ok) return status;
    status = readColourTable(source, file);
    if (status != Status::Ok) return status;

    sink.beforePixels();

    ImageLayout layout;
    status = prepareLayout(file, layout);
    if (status != Status::Ok) return status;
    uint8_t* pixels = sink.createImage(layout);
    if (!pixels) return Status::NoImage;
    status = readPixels(source, file, layout, pixels);
    if (status != Status::Ok) sink.discardImage();
    return status;
}

namespace {

class MemorySink : public Sink {
public:
    MemorySink(DecodedBmp& out, Action beforePixels) : out_(out), beforePixels_(beforePixels) {}
    void beforePixels() override {
        if (beforePixels_) beforePixels_();
    }
    uint8_t* createImage(const ImageLayout& layout) override {
        ImageLayout& kept = out_.layout;
        kept.header = layout.header;
        for (int i = 0; i < 3; ++i) kept.masks[i] = layout.masks[i];
        kept.rowBytes = layout.rowBytes;
        kept.rows = layout.rows;
        kept.imageBytes = layout.imageBytes;
        if (!kept.colours.assign(layout.colours.begin(), layout.colours.end())) return nullptr;
        if (!out_.pixels.assign(layout.imageBytes, 0)) return nullptr;
        return out_.pixels.data();
    }
    void discardImage() override { out_.pixels.clear(); }

private:
    DecodedBmp& out_;
    Action beforePixels_;
};

}  // namespace

Status decodeBmpBytes(const void* data, size_t size, DecodedBmp& out, Action beforePixels) {
    MemorySource source(data, size);
    MemorySink sink(out, beforePixels);
    return decodeBmp(source, sink);
}

}  // namespace bmp
