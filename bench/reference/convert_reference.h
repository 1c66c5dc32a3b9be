// Plain conversion loops, compiled with auto-vectorisation, as a user would
// write them for the same results (saturation and NaN handling included).
#pragma once

#include "zel32.h"

namespace zel32::bench {

void reference_extract_real_parts(const ComplexFloat* src, float* dst, int count);
void reference_split_complex(const ComplexFloat* src, float* re, float* im, int count);
void reference_join_complex(const float* re, const float* im, ComplexFloat* dst, int count);
void reference_int32_to_float(const int32_t* src, float* dst, int count, float factor);
// Saturating float to int32 with NaN to 0: truncating by a cast, or rounding
// to nearest even with lrintf.
void reference_float_to_int32_trunc(const float* src, int32_t* dst, int count, float factor);
void reference_float_to_int32_lrintf(const float* src, int32_t* dst, int count, float factor);
void reference_double_to_float(const double* src, float* dst, int count);

}  // namespace zel32::bench
