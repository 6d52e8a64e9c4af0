/*
 * Puts one gate, granted(), before malloc and realloc, so a test build can count down to a chosen
 * failure; release passes no gate.
 */
#include "common/memory/buffer.h"

#include <cstdlib>

namespace memory {

#ifdef GLYPHORA_FAILING_ALLOCATOR
namespace {
long allowed = -1;  // allocations still granted; -1: all of them
long refused = 0;

bool granted() {
    if (allowed < 0) return true;
    if (allowed == 0) {
        ++refused;
        return false;
    }
    --allowed;
    return true;
}
}  // namespace

void failAllocationsAfter(long count) {
    allowed = count;
    refused = 0;
}
void allowAllocations() { allowed = -1; }
long refusedAllocations() { return refused; }
#else
inline bool granted() { return true; }
#endif

void* allocate(size_t bytes) { return granted() ? malloc(bytes ? bytes : 1) : nullptr; }

// A refusal leaves the old block valid, and one byte replaces zero because realloc to zero may
// free it.
void* reallocate(void* block, size_t bytes) { return granted() ? realloc(block, bytes ? bytes : 1) : nullptr; }

void release(void* block) { free(block); }

}  // namespace memory
