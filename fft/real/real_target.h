// The real FFT row of the path a body is compiled for, as kRealTuning, beside
// its complex row kTuning (fft/fft_target.h).
#pragma once

#include "common/target.h"
#include "fft/fft_target.h"
#include "fft/real/real_tuning.h"

ZEL32_TARGET_BEGIN
// A namespace-scope reference has external linkage unless declared static.
static constexpr const RealFftTuning& kRealTuning = kRealFftTuning[kPath];
ZEL32_TARGET_END
