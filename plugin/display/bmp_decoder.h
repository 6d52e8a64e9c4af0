// Decoder for Windows/OS2 BMP files: portable (no windows.h), so it also builds natively
// with sanitizers and fuzzers. Skins come from the internet, so every number in a file is
// treated as hostile: sizes are checked in 64-bit arithmetic against the data actually
// present and against fixed limits, and nothing is read or written outside a buffer.
//
// What is accepted:
//   - "BM" file header; its pixel-data offset is not used: pixels follow the colour table.
//   - 12-byte OS/2 core header (3-byte colour entries, widened to 4) and 40-byte info
//     header; larger Windows headers (52, 56, 64, 108, 124 bytes: V2 to V5) read their
//     first 40 bytes and skip the rest. Any other size below 40 is read as a 40-byte
//     header; sizes above 124 are refused.
//   - uncompressed 1/4/8/16/24/32-bit, RLE8 and RLE4 (decoded to 8 bits per pixel), and
//     bit fields (compression 3) for 16 and 32 bits, the three masks kept for the image.
//   - at most kMaxDimension pixels each way and kMaxImageBytes of pixel memory.
#ifndef GLYPHORA_PLUGIN_DISPLAY_BMP_DECODER_H
#define GLYPHORA_PLUGIN_DISPLAY_BMP_DECODER_H

#include <cstddef>
#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "common/memory/buffer.h"

namespace bmp {

constexpr int32_t kMaxDimension = 16384;
constexpr uint32_t kMaxImageBytes = 32u * 1024u * 1024u;

constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitFields = 3;

// Field for field the Windows 40-byte info header.
struct InfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

struct Colour {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

// Something to run at a step of the decoding, not owned: a lambda, or nothing (nullptr).
// Unlike std::function it never allocates.
class Action {
public:
    Action(std::nullptr_t = nullptr) {}
    template <typename F,
              typename = typename std::enable_if<!std::is_same<typename std::decay<F>::type, Action>::value>::type>
    Action(const F& f) : context_(&f), run_([](const void* c) { (*static_cast<const F*>(c))(); }) {}
    explicit operator bool() const { return run_ != nullptr; }
    void operator()() const { run_(context_); }

private:
    const void* context_ = nullptr;
    void (*run_)(const void*) = nullptr;
};

enum class Status {
    Ok,
    OpenFailed,     // the file could not be opened
    NotBmp,         // fewer than 14 bytes, or not starting with "BM"
    ShortHeader,    // the info header or the bit-field masks are cut off
    BadHeaderSize,  // a header size above 124
    ShortColourTable,
    Unsupported,  // width, height, bit count or compression this reader does not take
    TooLarge,     // beyond kMaxDimension or kMaxImageBytes
    NoImage,      // the image could not be created
    ReadFailed,   // the pixel data could not be read
};

// The image to create, prepared from the file's headers: RLE images become uncompressed
// 8-bit ones, the header is always the 40-byte form.
struct ImageLayout {
    InfoHeader header;
    memory::Buffer<Colour> colours;  // the colour table kept (at most 2^bits, or 256)
    uint32_t masks[3] = {0, 0, 0};   // red, green, blue: only with bit fields
    uint32_t rowBytes = 0;           // bytes per row, a multiple of 4
    uint32_t rows = 0;               // |height|, in the file's own row order
    uint32_t imageBytes = 0;         // rowBytes * rows
};

// Where the bytes come from: a file, or memory.
class Source {
public:
    virtual ~Source() = default;
    // Reads up to `length` bytes; fewer arrive only at the end of the data. False when the
    // read itself failed.
    virtual bool read(void* buffer, size_t length, size_t* got) = 0;
    // How many bytes can still arrive (an upper bound: allocations are kept within it).
    virtual uint64_t remaining() = 0;
};

// Where the image goes.
class Sink {
public:
    virtual ~Sink() = default;
    // Runs once the headers and the colour table have been read, before the image exists.
    virtual void beforePixels() {}
    // Creates the image and returns its pixel memory: layout.imageBytes bytes, zero-filled,
    // row 0 being the first row in the file. Null when it cannot be created.
    virtual uint8_t* createImage(const ImageLayout& layout) = 0;
    // Called when decoding fails after createImage succeeded: the image is to be dropped.
    virtual void discardImage() {}
};

Status decodeBmp(Source& source, Sink& sink);

class MemorySource : public Source {
public:
    MemorySource(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    bool read(void* buffer, size_t length, size_t* got) override;
    uint64_t remaining() override { return size_ - position_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// A whole file in memory decoded into memory: for tests, fuzzing and tools.
struct DecodedBmp {
    ImageLayout layout;
    memory::Buffer<uint8_t> pixels;  // layout.imageBytes bytes, in the file's row order
};
Status decodeBmpBytes(const void* data, size_t size, DecodedBmp& out, Action beforePixels = nullptr);

}  // namespace bmp

#endif
