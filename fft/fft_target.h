// The complex FFT row of the path a body is compiled for, as kTuning
// (common/target.h names the path).
#pragma once

#include "common/target.h"
#include "fft/tuning.h"

ZEL32_TARGET_BEGIN
// A namespace-scope reference has external linkage unless declared static.
static constexpr const FftTuning& kTuning = kFftTuning[kPath];
ZEL32_TARGET_END
