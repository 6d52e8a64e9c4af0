#include "plugin/display/bmp_file.h"

#include <string.h>

namespace bmp {
namespace {

// Header and colour table come in a handful of small reads: they are served from one
// buffered read, and pixel data beyond it goes straight from the file into the image.
class FileSource : public Source {
public:
    explicit FileSource(HANDLE file) : file_(file) {
        // GetFileSize, not GetFileSizeEx, which Windows 95, 98 and NT 4.0 lack. Only the
        // last error tells a size whose low half is 0xFFFFFFFF from a failure.
        DWORD high = 0;
        SetLastError(NO_ERROR);
        DWORD low = GetFileSize(file, &high);
        if (low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR) left_ = (uint64_t{high} << 32) | low;
    }

    bool read(void* buffer, size_t length, size_t* got) override {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        *got = 0;
        if (length > 0 && bufferAt_ == bufferEnd_ && length < sizeof buffer_) {
            if (!fill()) return false;
        }
        size_t buffered = bufferEnd_ - bufferAt_;
        size_t n = length < buffered ? length : buffered;
        memcpy(out, buffer_ + bufferAt_, n);
        bufferAt_ += n;
        *got = n;
        while (*got < length) {
            // ReadFile counts in DWORDs; a zero-byte read is the end of the file.
            DWORD step = length - *got > 0x40000000u ? 0x40000000u : static_cast<DWORD>(length - *got);
            DWORD read = 0;
            if (!ReadFile(file_, out + *got, step, &read, nullptr)) return false;
            if (read == 0) break;
            *got += read;
            consumed(read);
        }
        return true;
    }

    uint64_t remaining() override { return left_ + (bufferEnd_ - bufferAt_); }

private:
    bool fill() {
        DWORD read = 0;
        if (!ReadFile(file_, buffer_, sizeof buffer_, &read, nullptr)) return false;
        bufferAt_ = 0;
        bufferEnd_ = read;
        consumed(read);
        return true;
    }
    void consumed(DWORD bytes) { left_ = left_ > bytes ? left_ - bytes : 0; }

    HANDLE file_;
    uint64_t left_ = 0;  // bytes of the file not yet read from it
    uint8_t buffer_[4096];
    size_t bufferAt_ = 0;
    size_t bufferEnd_ = 0;
};

class DibSink : public Sink {
public:
    DibSink(BeforePixels beforePixels, BmpImage& image) : beforePixels_(beforePixels), image_(image) {}

    void beforePixels() override {
        if (beforePixels_) beforePixels_();
    }

    uint8_t* createImage(const ImageLayout& layout) override {
        const InfoHeader& h = layout.header;
        BITMAPINFOHEADER& header = image_.header;
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = h.width;
        header.biHeight = h.height;
        header.biPlanes = h.planes;
        header.biBitCount = h.bitCount;
        header.biCompression = h.compression;
        header.biSizeImage = h.sizeImage;
        header.biXPelsPerMeter = h.xPelsPerMeter;
        header.biYPelsPerMeter = h.yPelsPerMeter;
        header.biClrUsed = h.clrUsed;
        header.biClrImportant = h.clrImportant;

        if (!image_.colours.resize(layout.colours.size())) return nullptr;
        for (size_t i = 0; i < layout.colours.size(); ++i) {
            const Colour& c = layout.colours[i];
            image_.colours[i] = RGBQUAD{c.blue, c.green, c.red, c.reserved};
        }
        for (int i = 0; i < 3; ++i) image_.masks[i] = layout.masks[i];

        // BITMAPINFO with the table (or the masks) after the header, as CreateDIBSection reads it.
        const size_t entries = h.compression == kCompressionBitFields ? 3 : image_.colours.size();
        memory::Buffer<uint8_t> info;
        if (!info.resize(sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD))) return nullptr;
        memcpy(info.data(), &header, sizeof header);
        if (h.compression == kCompressionBitFields) {
            memcpy(info.data() + sizeof header, image_.masks, sizeof image_.masks);
        } else if (!image_.colours.empty()) {
            memcpy(info.data() + sizeof header, image_.colours.data(), image_.colours.size() * sizeof(RGBQUAD));
        }

        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                          &bits, nullptr, 0);
        if (!bitmap) return nullptr;
        image_.bitmap.attach(bitmap);
        if (!bits) return nullptr;
        // A new section is zero-filled by the system: missing rows stay 0. One byte per
        // page is written before ReadFile fills it: under Wine a read into section pages
        // never touched takes a slow path (it doubled the time of a whole 24-bit load),
        // and elsewhere the pages fault in once either way.
        volatile uint8_t* pages = static_cast<uint8_t*>(bits);
        for (uint32_t at = 0; at < layout.imageBytes; at += 4096) pages[at] = 0;
        return static_cast<uint8_t*>(bits);
    }

    void discardImage() override { image_.bitmap.reset(); }

private:
    BeforePixels beforePixels_;
    BmpImage& image_;
};

}  // namespace

bool readBmpFile(const char* path, BeforePixels beforePixels, BmpImage& image, Status* status) {
    image.bitmap.reset();
    image.header = BITMAPINFOHEADER{};
    image.colours.clear();
    Status result = Status::OpenFailed;
    {
        handles::File file;
        if (file.openForReading(path, FILE_FLAG_SEQUENTIAL_SCAN)) {
            FileSource source(file.get());
            DibSink sink(beforePixels, image);
            result = decodeBmp(source, sink);
        }
    }
    if (result != Status::Ok) {
        image.bitmap.reset();
        image.header = BITMAPINFOHEADER{};
        image.colours.clear();
        for (DWORD& mask : image.masks) mask = 0;
    }
    if (status) *status = result;
    return result == Status::Ok;
}

}  // namespace bmp
