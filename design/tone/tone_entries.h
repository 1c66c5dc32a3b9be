// The tone generator's entry of every path, after the path's
// tone_fill(values, n, A, p, w, hint): the SIMD body's, or the generic one
// of tone.cpp.
#pragma once

#include "common/element_access.h"
#include "common/target.h"
#include "design/design_x87.h"
#include "design/tone/tone.h"
#include "design/tone/tone_x87.h"
#if ZEL32_TARGET_SIMD
#include "design/tone/tone_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status generate_tone(double* values, int n, double magnitude, double relFreq, double* phase, AlgorithmHint hint) {
    if (phase == nullptr) return STATUS_NULL_POINTER;
    if (magnitude <= 0) return STATUS_BAD_TONE_MAGNITUDE;
    if (relFreq < 0 || relFreq >= 0.5) return STATUS_BAD_TONE_FREQUENCY;
    const double p = load<double>(phase);
    if (p < 0 || p >= kTwoPi) return STATUS_BAD_TONE_PHASE;
    if (values == nullptr) return STATUS_NULL_POINTER;
    if (n < 1) return STATUS_BAD_SIZE;
    const double w = to_double(relFreq * kTwoPi);
    store(phase, advanced_phase(p, w, n));
    tone_fill(values, n, magnitude, p, w, hint);
    return STATUS_OK;
}

ZEL32_TARGET_END
