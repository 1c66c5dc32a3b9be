// 32-byte-aligned heap blocks: the library's only way of getting memory.
#pragma once

#include "frame/paths.h"

namespace zel32 {

// Allocator routines in the order malloc, calloc, realloc, free; only the
// malloc and free slots are called.
struct AllocHooks {
    void* (*malloc_fn)(size_t);
    void* (*calloc_fn)(size_t, size_t);
    void* (*realloc_fn)(void*, size_t);
    void (*free_fn)(void*);
};

extern const AllocHooks* g_alloc_hooks;

// The raw pointer sits just below the block; the slack covers it plus the
// rounding up to 32 bytes (36 bytes with 4-byte pointers, 40 with 8).
constexpr size_t kAlignedSlack = sizeof(void*) + 32;

void* alloc_aligned_block(int size);
void free_aligned_block(void* block);

namespace generic {
void* ZEL32_CALL malloc_aligned(int size);
void ZEL32_CALL free_aligned(void* block);
}  // namespace generic

namespace sse2 { using generic::malloc_aligned; using generic::free_aligned; }
namespace sse3 { using generic::malloc_aligned; using generic::free_aligned; }
namespace ssse3 { using generic::malloc_aligned; using generic::free_aligned; }
namespace sse41 { using generic::malloc_aligned; using generic::free_aligned; }
namespace avx { using generic::malloc_aligned; using generic::free_aligned; }

}  // namespace zel32
