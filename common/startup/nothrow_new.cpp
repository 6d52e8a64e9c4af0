// The shipped files' operator new: the forms that return null when memory is short, and the
// deletes. The throwing forms are left out on purpose: the files are built without
// exceptions, so a `new` that cannot fail quietly must not be linked (scripts/old-windows
// fails when the runtime's is taken in its place).
#include <cstdlib>
#include <new>

#include "common/memory/buffer.h"

void* operator new(size_t size, const std::nothrow_t&) noexcept { return memory::allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return memory::allocate(size); }
void operator delete(void* block) noexcept { memory::release(block); }
void operator delete[](void* block) noexcept { memory::release(block); }
void operator delete(void* block, size_t) noexcept { memory::release(block); }
void operator delete[](void* block, size_t) noexcept { memory::release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { memory::release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { memory::release(block); }
