// The walks of the multirate group computations, one body for the generic
// path's x87 groups and the SIMD group kernels (common/target.h names the
// path). Each calls group(...) once per group of four outputs at out + i
// and returns the position where the next part of the call continues.
#pragma once

#include <cstdint>

#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// Padded bank: group k of a cycle starts table entry k past the running
// position g and reads bank block k (E quads); after the last group of a
// cycle (table_end: entry U) the position advances by entry U and the
// blocks start again. group(i, g, block).
template <typename Group>
inline int32_t walk_padded_groups(const float* bank, const int32_t* table, const int32_t* table_end, int32_t n,
                                  int32_t g, int32_t taps_per_group, Group&& group) {
    const int32_t* entry = table;
    const float* block = bank;
    for (int32_t i = 0; i < n; i += 4) {
        g += *entry++;
        group(i, g, block);
        block += 4 * taps_per_group;
        if (entry == table_end) {
            entry = table;
            block = bank;
            g += *table_end;
        }
    }
    return g;
}

// Indexed decimation: one group a cycle, lane j at g + j*step; then g moves
// on by 4*step. group(i, g).
template <typename Group>
inline int32_t walk_decimate_groups(int32_t n, int32_t g, int32_t step, Group&& group) {
    for (int32_t i = 0; i < n; i += 4, g += 4 * step) group(i, g);
    return g;
}

// Indexed resampling: lane j of group k starts at base + entries[j], the
// group's four table entries; after the last group of a cycle (table_end:
// entry 4U) base advances by entry 4U. group(i, base, entries, k).
template <typename Group>
inline int32_t walk_resample_groups(const int32_t* table, const int32_t* table_end, int32_t n, int32_t base,
                                    Group&& group) {
    const int32_t* entry = table;
    int32_t k = 0;
    for (int32_t i = 0; i < n; i += 4) {
        group(i, base, entry, k);
        entry += 4;
        ++k;
        if (entry == table_end) {
            entry = table;
            k = 0;
            base += *table_end;
        }
    }
    return base;
}

}  // namespace

ZEL32_TARGET_END
