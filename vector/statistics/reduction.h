// What the reductions of one float vector to one float (find_max, find_min,
// compute_mean) share on every path.
#pragma once

#include "frame/paths.h"

namespace zel32 {

// Pointers first (source, result), then the count.
Status check_reduction_args(const void* src, int count, const void* result);

}  // namespace zel32
