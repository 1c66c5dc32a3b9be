// The argument checks most vector operations share, on every path: the
// pointers first (STATUS_NULL_POINTER), then the count (STATUS_BAD_SIZE for
// count < 1). Operations with other rules keep their own checks beside them.
#pragma once

#include "frame/paths.h"

namespace zel32 {

// One vector: data, then count.
Status check_vector_args(const void* data, int count);

// A source and a destination (or two operands): src, dst, then count.
Status check_vector_pair_args(const void* src, const void* dst, int count);

}  // namespace zel32
