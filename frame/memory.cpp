/*
 * Builds aligned blocks from an ordinary allocator by asking for extra room and storing the raw
 * pointer where free_aligned_block finds it again. Allocation and release must therefore go
 * through matching hooks, and such a block must not be passed to free directly.
 */
#include "frame/memory.h"

#include <cstdlib>
#include <cstring>

namespace zel32 {

namespace {
const AllocHooks kRuntimeHooks = {&std::malloc, &std::calloc, &std::realloc, &std::free};
}  // namespace

const AllocHooks* g_alloc_hooks = &kRuntimeHooks;

void* alloc_aligned_block(int size) {
    if (size <= 0) return nullptr;
    // Pointer-sized arithmetic: size + slack must not wrap near INT_MAX.
    const size_t raw_size = static_cast<size_t>(size) + kAlignedSlack;
    void* raw = g_alloc_hooks->malloc_fn(raw_size);
    if (raw == nullptr) return nullptr;
    // With 4-byte pointers, raw 0x1008 + 35 = 0x102B rounds down to 0x1020, leaving 0x101C for the
    // pointer.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + kAlignedSlack - 1) & ~uintptr_t(31);
    void* block = reinterpret_cast<void*>(start);
    std::memcpy(static_cast<char*>(block) - sizeof(void*), &raw, sizeof raw);
    return block;
}

void free_aligned_block(void* block) {
    if (block == nullptr) return;
    void* raw;
    std::memcpy(&raw, static_cast<char*>(block) - sizeof(void*), sizeof raw);
    g_alloc_hooks->free_fn(raw);
}

namespace generic {

void* ZEL32_CALL malloc_aligned(int size) {
    if (size <= 0) return nullptr;
    return alloc_aligned_block(size);
}

void ZEL32_CALL free_aligned(void* block) { free_aligned_block(block); }

}  // namespace generic

}  // namespace zel32
