// An FFTW single-precision plan that is destroyed with its scope: the
// reference of the FFT benchmarks, planned once outside the timing.
#pragma once

#include <fftw3.h>

namespace zel32::bench {

struct FftwPlan {
    fftwf_plan plan;
    explicit FftwPlan(fftwf_plan p) : plan(p) {}
    ~FftwPlan() { fftwf_destroy_plan(plan); }
    FftwPlan(const FftwPlan&) = delete;
    FftwPlan& operator=(const FftwPlan&) = delete;
};

}  // namespace zel32::bench
