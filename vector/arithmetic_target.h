// The arithmetic-and-statistics row of the path a body is compiled for, as
// kTuning (common/target.h names the path).
#pragma once

#include "common/target.h"
#include "vector/arithmetic_tuning.h"

ZEL32_TARGET_BEGIN
// A namespace-scope reference has external linkage unless declared static.
static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[kPath];
ZEL32_TARGET_END
