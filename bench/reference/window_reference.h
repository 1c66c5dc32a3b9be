// Plain window loops, compiled with auto-vectorisation, as a user would
// write them: multiplying by a precomputed window table, or computing each
// weight with cosf.
#pragma once

#include "zel32.h"

namespace zel32::bench {

void reference_table_floats(const float* table, float* x, int len);
void reference_table_complex(const float* table, ComplexFloat* x, int len);

// One cosf per element; Blackman forms cos 2x as 2 cos^2 x - 1.
void reference_hann_cosf(float* x, int len);
void reference_hamming_cosf(float* x, int len);
void reference_blackman_cosf(float* x, int len, float alpha);
void reference_hann_cosf_complex(ComplexFloat* x, int len);

}  // namespace zel32::bench
