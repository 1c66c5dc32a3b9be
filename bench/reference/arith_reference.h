// Plain loops for the element-wise arithmetic, compiled at -O3 with
// auto-vectorisation: what a caller would write instead of calling us.
#pragma once

#include "zel32.h"

namespace zel32::reference {

void add_floats(const float* a, const float* b, float* dst, int count);
void add_floats_inplace(const float* src, float* srcdst, int count);
void add_constant_inplace(float value, float* srcdst, int count);
void add_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count);
void multiply_floats_inplace(const float* src, float* srcdst, int count);
void multiply_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count);
void add_scaled_inplace(const float* src, float value, float* srcdst, int count);

}  // namespace zel32::reference
