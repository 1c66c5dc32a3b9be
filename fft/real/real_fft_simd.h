// What the real entries need of a SIMD path, included inside an anonymous
// namespace of the path's namespace once kPath names the path: its rows,
// its scalar arithmetic and its complex medium route.

constexpr const FftTuning& kTuning = kFftTuning[kPath];
constexpr const RealFftTuning& kRealTuning = kRealFftTuning[kPath];
using Ar = ScalarArithmetic;

#include "fft/radix/blocked_route.h"
