// Plain scaling loops, compiled with auto-vectorisation, as a user would
// write them.
#pragma once

#include "zel32.h"

namespace zel32::bench {

void reference_scale_floats(float value, float* x, int count);
void reference_scale_complex(float re, float im, ComplexFloat* x, int count);
void reference_scale_doubles(double value, double* x, int count);

}  // namespace zel32::bench
