// The complex_phase and cartesian_to_polar entries of one path, after its
// complex_phase_kernel; the magnitude half calls the path's
// complex_magnitude.
#pragma once

#include "common/args.h"
#include "common/target.h"
#include "vector/elementwise/phase.h"
#if ZEL32_TARGET_SIMD
#include "vector/elementwise/phase_simd.h"
#endif

ZEL32_TARGET_BEGIN

Status complex_phase(const ComplexFloat* src, float* phase, int count) {
    if (Status s = check_vector_pair_args(src, phase, count)) return s;
    complex_phase_kernel(src, phase, count);
    return STATUS_OK;
}

// Both halves always run, so a failing magnitude half still leaves the
// phases written; the first failure is the result.
Status ZEL32_CALL cartesian_to_polar(const ComplexFloat* src, float* magnitude, float* phase, int count) {
    const Status magnitude_status = complex_magnitude(src, magnitude, count);
    const Status phase_status = complex_phase(src, phase, count);
    return magnitude_status != STATUS_OK ? magnitude_status : phase_status;
}

ZEL32_TARGET_END
