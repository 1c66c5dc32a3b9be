// The size of the processor's largest cache, from the leaf-2 descriptors,
// for the copy and fill kernels' choice of non-temporal stores.
#pragma once

#include "frame/paths.h"

namespace zel32 {

constexpr int32_t CACHE_SIZE_NONE = -1;

// Size in bytes, or CACHE_SIZE_NONE. Asked afresh each time a transfer
// crosses a kernel's streaming threshold (two CPUID executions, negligible
// against more than 128 KiB of traffic), so nothing is cached.
int32_t query_largest_cache();

}  // namespace zel32
