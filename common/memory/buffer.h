// The one growable array of the shipped files. Built without C++ exceptions, they cannot
// use a container that throws when memory runs out: the plug-in runs inside Winamp, and
// an allocation that fails must leave Winamp running. Every call that may allocate
// returns false when it could not, leaving the buffer as it was. Portable: no windows.h.
//
// Elements are plain values (trivially copyable), copied as bytes; a buffer moves but is
// never copied, since a copy could fail. New elements of resize start at zero.
#ifndef GLYPHORA_COMMON_MEMORY_BUFFER_H
#define GLYPHORA_COMMON_MEMORY_BUFFER_H

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace memory {

// malloc / realloc / free, except that a test build can make them fail on purpose
// (failAllocationsAfter). Null when the memory is not there.
void* allocate(size_t bytes);
void* reallocate(void* block, size_t bytes);
void release(void* block);

// Test builds: the next `count` allocations succeed and every later one fails, until
// allowAllocations(). The shipped files have no such switch.
void failAllocationsAfter(long count);
void allowAllocations();
// Allocations refused since the last failAllocationsAfter.
long refusedAllocations();

template <typename T>
class Buffer {
    static_assert(std::is_trivially_copyable<T>::value, "a Buffer holds plain values");

public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    Buffer(Buffer&& other) noexcept { swap(other); }
    Buffer& operator=(Buffer&& other) noexcept {
        Buffer(std::move(other)).swap(*this);
        return *this;
    }
    ~Buffer() { release(items_); }

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return items_; }
    const T* data() const { return items_; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    T& back() { return items_[size_ - 1]; }
    const T& back() const { return items_[size_ - 1]; }

    // Keeps the memory for the next fill.
    void clear() { size_ = 0; }

    // Gives the memory back.
    void reset() { Buffer().swap(*this); }

    void swap(Buffer& other) noexcept {
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    [[nodiscard]] bool reserve(size_t count) {
        if (count <= capacity_) return true;
        if (count > static_cast<size_t>(-1) / sizeof(T)) return false;
        void* grown = reallocate(items_, count * sizeof(T));
        if (!grown) return false;
        items_ = static_cast<T*>(grown);
        capacity_ = count;
        return true;
    }

    [[nodiscard]] bool resize(size_t count) {
        if (count > size_) {
            if (!reserve(count)) return false;
            memset(static_cast<void*>(items_ + size_), 0, (count - size_) * sizeof(T));
        }
        size_ = count;
        return true;
    }

    [[nodiscard]] bool assign(size_t count, const T& value) {
        if (!reserve(count)) return false;
        for (size_t i = 0; i < count; ++i) items_[i] = value;
        size_ = count;
        return true;
    }

    [[nodiscard]] bool assign(const T* first, const T* last) {
        size_t count = static_cast<size_t>(last - first);
        if (!reserve(count)) return false;
        if (count) memcpy(static_cast<void*>(items_), first, count * sizeof(T));
        size_ = count;
        return true;
    }

    [[nodiscard]] bool append(const T* items, size_t count) {
        if (count > capacity_ - size_) {
            size_t wanted = size_ + count < size_ ? static_cast<size_t>(-1) : size_ + count;
            if (!reserve(wanted > capacity_ * 2 ? wanted : capacity_ * 2)) return false;
        }
        if (count) memcpy(static_cast<void*>(items_ + size_), items, count * sizeof(T));
        size_ += count;
        return true;
    }

    [[nodiscard]] bool push_back(const T& value) {
        if (size_ == capacity_ && !reserve(capacity_ < 8 ? 8 : capacity_ * 2)) return false;
        items_[size_++] = value;
        return true;
    }

    friend bool operator==(const Buffer& a, const Buffer& b) {
        if (a.size_ != b.size_) return false;
        for (size_t i = 0; i < a.size_; ++i)
            if (!(a.items_[i] == b.items_[i])) return false;
        return true;
    }
    friend bool operator!=(const Buffer& a, const Buffer& b) { return !(a == b); }

private:
    T* items_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace memory

#endif
