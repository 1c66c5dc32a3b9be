// Plain reduction loops as a user would write them, compiled with
// auto-vectorisation: the extrema in float, the mean and the dot product
// accumulated in double.
#pragma once

namespace zel32::bench {

float reference_max(const float* x, int count);
float reference_min(const float* x, int count);
float reference_mean(const float* x, int count);
float reference_dot(const float* a, const float* b, int count);

}  // namespace zel32::bench
