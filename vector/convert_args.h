// Argument checks shared by the conversions that take a source, a
// destination and a count (extract_real_parts, int32_to_float_scaled,
// float_to_int32_scaled, double_to_float_saturate) on every path.
#pragma once

#include "frame/paths.h"

namespace zel32 {

// src, then dst (STATUS_NULL_POINTER), then count < 1 (STATUS_BAD_SIZE).
Status check_conversion_args(const void* src, const void* dst, int count);

}  // namespace zel32
