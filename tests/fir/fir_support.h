// Helpers of the FIR state and helper tests: each path's internal routines
// by path index, and a count of the library's live heap blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "fir/fir_tuning.h"
#include "fir/helpers/move.h"
#include "fir/helpers/products.h"
#include "fir/state/state.h"
#include "frame/memory.h"
#include "support/alloc_log.h"
#include "support/bits.h"
#include "support/paths.h"

namespace zel32::test {

using FirBuilder = FirState* (*)(const float*, int32_t, int32_t, int32_t, int32_t, int32_t, const float*, Status*,
                                 uint32_t);

struct FirStateRoutines {
    FirBuilder padded;
    FirBuilder indexed;
    Status (*move)(const float*, float*, int32_t);
    Status (*multiply_spectra)(const float*, float*, int32_t);
};

inline const FirStateRoutines kFirRoutines[kPathCount] = {
    {generic::build_padded_bank_state, generic::build_indexed_bank_state, generic::move_floats,
     generic::multiply_packed_spectra},
    {sse2::build_padded_bank_state, sse2::build_indexed_bank_state, sse2::move_floats, sse2::multiply_packed_spectra},
    {sse3::build_padded_bank_state, sse3::build_indexed_bank_state, sse3::move_floats, sse3::multiply_packed_spectra},
    {ssse3::build_padded_bank_state, ssse3::build_indexed_bank_state, ssse3::move_floats,
     ssse3::multiply_packed_spectra},
    {sse41::build_padded_bank_state, sse41::build_indexed_bank_state, sse41::move_floats,
     sse41::multiply_packed_spectra},
    {avx::build_padded_bank_state, avx::build_indexed_bank_state, avx::move_floats, avx::multiply_packed_spectra},
};

// The kernels only the SIMD paths have (null on the paths without them).
struct FirSimdKernels {
    void (*move_bytes)(const void*, void*, size_t);
    void (*complex)(const ComplexFloat*, ComplexFloat*, int32_t);
    void (*complex_copy)(const ComplexFloat*, const ComplexFloat*, ComplexFloat*, int32_t);
    void (*complex_double)(const ComplexDouble*, ComplexDouble*, int32_t);
    void (*complex_double_copy)(const ComplexDouble*, const ComplexDouble*, ComplexDouble*, int32_t);
};

inline const FirSimdKernels kFirKernels[kPathCount] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {sse2::move_bytes_kernel, sse2::multiply_complex_kernel, sse2::multiply_complex_copy_kernel, nullptr, nullptr},
    {sse3::move_bytes_kernel, sse3::multiply_complex_kernel, sse3::multiply_complex_copy_kernel,
     sse3::multiply_complex_double_kernel, sse3::multiply_complex_double_copy_kernel},
    {ssse3::move_bytes_kernel, ssse3::multiply_complex_kernel, ssse3::multiply_complex_copy_kernel,
     ssse3::multiply_complex_double_kernel, ssse3::multiply_complex_double_copy_kernel},
    {sse41::move_bytes_kernel, sse41::multiply_complex_kernel, sse41::multiply_complex_copy_kernel,
     sse41::multiply_complex_double_kernel, sse41::multiply_complex_double_copy_kernel},
    {avx::move_bytes_kernel, avx::multiply_complex_kernel, avx::multiply_complex_copy_kernel,
     avx::multiply_complex_double_kernel, avx::multiply_complex_double_copy_kernel},
};

inline const FirTuning& fir_tuning(int path) { return kFirTuning[path]; }

// The library's heap blocks not yet returned, under LoggedAllocations: the
// allocations that succeeded less the releases.
inline int live_blocks() {
    const AllocLog& log = alloc_log();
    const bool one_failed = log.fail_call >= 1 && log.fail_call <= log.malloc_calls;
    const int failed = log.fail ? log.malloc_calls : (one_failed ? 1 : 0);
    return log.malloc_calls - failed - log.free_calls;
}

// Float arrays compared bit for bit.
inline bool same_bits(const float* a, const float* b, size_t n) { return std::memcmp(a, b, 4 * n) == 0; }

// Taps h[k] = k + 1 (small integers: every sum of their products with
// integer samples is exact in float).
inline std::vector<float> counting_taps(int32_t n) {
    std::vector<float> h(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) h[size_t(k)] = float(k + 1);
    return h;
}

// Releases a record's block.
inline void release(FirState* state) { generic::free_aligned(state); }

}  // namespace zel32::test
