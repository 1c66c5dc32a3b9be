// The half-precision kernels of each processor path, for the tests (no
// export reaches them, so the tests call each path's namespace directly).
#pragma once

#include <string>
#include <vector>

#include "support/paths.h"
#include "vector/half.h"

namespace zel32::test {

struct HalfKernels {
    int path;
    void (*int16_to_half)(const int16_t*, Half*, int, int);
    void (*half_to_int16)(const Half*, int16_t*, int, int, int);
    void (*half_to_float)(const Half*, float*, int);
    void (*float_to_half)(const float*, Half*, int, int);
};

#define ZEL32_HALF_ROW(ns, p) \
    {p, &ns::int16_to_half_kernel, &ns::half_to_int16_kernel, &ns::half_to_float_kernel, &ns::float_to_half_kernel}

// The generic path has no half-precision kernels.
inline const HalfKernels* half_kernels(int path) {
    static const HalfKernels rows[] = {
        ZEL32_HALF_ROW(sse2, PATH_SSE2),   ZEL32_HALF_ROW(sse3, PATH_SSE3), ZEL32_HALF_ROW(ssse3, PATH_SSSE3),
        ZEL32_HALF_ROW(sse41, PATH_SSE41), ZEL32_HALF_ROW(avx, PATH_AVX),
    };
    return path >= PATH_SSE2 && path <= PATH_AVX ? &rows[path - 1] : nullptr;
}
#undef ZEL32_HALF_ROW

// Runs body(kernels) for every path this processor has that has the kernels.
template <typename Body>
void for_each_half_path(Body&& body) {
    for_each_path([&](int path) {
        if (const HalfKernels* k = half_kernels(path)) body(*k);
    });
}

// The distinct implementations among the available paths (paths that share
// one kernel are run once), for the long sweeps.
inline std::vector<const HalfKernels*> distinct_half_kernels() {
    std::vector<const HalfKernels*> out;
    for (int path : available_paths()) {
        const HalfKernels* k = half_kernels(path);
        if (k == nullptr) continue;
        bool seen = false;
        for (const HalfKernels* o : out) seen = seen || o->float_to_half == k->float_to_half;
        if (!seen) out.push_back(k);
    }
    return out;
}

}  // namespace zel32::test
