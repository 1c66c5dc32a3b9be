// Plain loops a user would write for absolute value, magnitude and phase,
// compiled with auto-vectorisation for the baseline instruction set.
#pragma once

#include "zel32.h"

void reference_abs(const float* src, float* dst, int count);
void reference_magnitude(const ComplexFloat* src, float* dst, int count);
void reference_phase(const ComplexFloat* src, float* dst, int count);
