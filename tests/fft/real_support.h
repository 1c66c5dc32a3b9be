// Helpers of the real FFT tests: each path's record routines by path index,
// records held in test memory or made by the path's create, the sine table
// a record of an order reads, and real signals.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fft/real/real_fft.h"
#include "fft/real/real_record.h"
#include "fft/real/real_tuning.h"
#include "fft/real/recombine.h"
#include "fft/fft_reference.h"
#include "fft_support.h"
#include "support/random.h"

namespace zel32::test {

struct RealRecordRoutines {
    Status (*sizes)(int32_t order, int32_t flag, AlgorithmHint hint, int32_t* spec, int32_t* init, int32_t* work);
    Status (*init)(RealFftSpec** out, int32_t order, int32_t flag, AlgorithmHint hint, void* memory, void* scratch);
    void* (*forward_table)(int32_t order, const float* sine, int32_t sine_order, float* dest);
    void* (*inverse_table)(int32_t order, const float* sine, int32_t sine_order, float* dest);
};

#define ZEL32_REAL_RECORD_ROW(path) \
    {path::real_fft_spec_sizes, path::real_fft_spec_init, path::build_real_forward_table, path::build_real_inverse_table}
inline const RealRecordRoutines kRealRecord[kPathCount] = {
    ZEL32_REAL_RECORD_ROW(generic), ZEL32_REAL_RECORD_ROW(sse2),  ZEL32_REAL_RECORD_ROW(sse3),
    ZEL32_REAL_RECORD_ROW(ssse3),   ZEL32_REAL_RECORD_ROW(sse41), ZEL32_REAL_RECORD_ROW(avx),
};
#undef ZEL32_REAL_RECORD_ROW

// Each path's recombination passes.
struct RecombinePasses {
    void (*forward)(float* data, int m, int direction, const float* table);
    void (*inverse)(const float* src, float* dst, int m, int direction, const float* table);
};

#define ZEL32_PASSES_ROW(path) {path::real_fft_recombine_forward, path::real_fft_recombine_inverse}
inline const RecombinePasses kRecombinePasses[kPathCount] = {
    ZEL32_PASSES_ROW(generic), ZEL32_PASSES_ROW(sse2),  ZEL32_PASSES_ROW(sse3),
    ZEL32_PASSES_ROW(ssse3),   ZEL32_PASSES_ROW(sse41), ZEL32_PASSES_ROW(avx)};
#undef ZEL32_PASSES_ROW

inline const RealFftTuning& real_tuning(int path) { return kRealFftTuning[path]; }

// The highest real order the default run covers (the long sweep takes the
// rest, up to FFT_MAX_ORDER).
constexpr int kRealDefaultMaxOrder = 22;

template <>
struct RecordKind<RealFftSpec> {
    static constexpr int32_t kId = REAL_FFT_SPEC_ID;
    static auto sizes(int path) { return kRealRecord[path].sizes; }
    static auto init(int path) { return kRealRecord[path].init; }
    static auto create(int path) { return table().real_fft_create_spec[path]; }
    static auto release(int path) { return table().real_fft_free_spec[path]; }
};

// A record made by the path's own size query and initialisation in memory
// the test holds (its owner flag stays 0), and one made by the path's
// create, freed at scope exit.
using HeldRealRecord = HeldSpec<RealFftSpec>;
using RealRecord = CreatedSpec<RealFftSpec>;

// The quarter-wave sine table a record of real order n reads, and its
// order: the fixed table up to order 10, a built one above.
class RecordSine {
public:
    explicit RecordSine(int32_t order) {
        if (order <= FFT_SINE_TABLE_1024_ORDER) return;
        built_.resize((size_t(1) << order) / 4 + 1 + 8);
        table_ = static_cast<float*>(align_up_32(built_.data()));
        build_sine_table(order, const_cast<float*>(table_));
        order_ = order;
    }
    const float* table() const { return table_; }
    int32_t order() const { return order_; }

private:
    std::vector<float> built_;
    const float* table_ = FFT_SINE_TABLE_1024;
    int32_t order_ = FFT_SINE_TABLE_1024_ORDER;
};

// The packed spectrum of x in double: a double-precision FFT of x with zero
// imaginary parts, bins 0 to N/2.
inline std::vector<double> packed_spectrum_double(const std::vector<float>& x) {
    const size_t n = x.size();
    ComplexVector c(n);
    for (size_t i = 0; i < n; ++i) c[i] = {x[i], 0.0f};
    const std::vector<ComplexDouble> big_x = fft_double(c, false);
    std::vector<double> p(n);
    p[0] = big_x[0].re;
    if (n >= 2) p[1] = big_x[n / 2].re;
    for (size_t k = 1; k < n / 2; ++k) {
        p[2 * k] = big_x[k].re;
        p[2 * k + 1] = big_x[k].im;
    }
    return p;
}

// The unnormalised inverse of a packed spectrum in double: the N bins
// completed by conjugate symmetry, a double-precision inverse FFT, the real
// parts.
inline std::vector<double> packed_inverse_double(const std::vector<float>& p) {
    const size_t n = p.size();
    ComplexVector big_x(n, ComplexFloat{0, 0});
    big_x[0] = {p[0], 0.0f};
    if (n >= 2) big_x[n / 2] = {p[1], 0.0f};
    for (size_t k = 1; k < n / 2; ++k) {
        big_x[k] = {p[2 * k], p[2 * k + 1]};
        big_x[n - k] = {p[2 * k], -p[2 * k + 1]};
    }
    const std::vector<ComplexDouble> x = fft_double(big_x, true);
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = x[i].re;
    return out;
}

// ||got - want|| / ||want||.
inline double relative_error(const std::vector<float>& got, const std::vector<double>& want) {
    double err = 0, norm = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        err += (double(got[i]) - want[i]) * (double(got[i]) - want[i]);
        norm += want[i] * want[i];
    }
    return std::sqrt(err / norm);
}

inline std::vector<double> widened(const std::vector<float>& x, double factor = 1.0) {
    std::vector<double> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = double(x[i]) * factor;
    return out;
}

// A few single-precision roundings per stage of the transform.
inline double real_error_bound(int order) { return 5.0 * std::max(order, 1) * std::ldexp(1.0, -24); }

#define ZEL32_EXPECT_SAME_FLOATS(a, b)                                                                      \
    do {                                                                                                    \
        const int zel32_at = ::zel32::test::first_difference((a), (b));                                     \
        EXPECT_EQ(zel32_at, -1) << "first difference at element " << zel32_at << ": "                      \
                                << (zel32_at >= 0 ? (a)[size_t(zel32_at)] : 0.0f) << " vs "               \
                                << (zel32_at >= 0 ? (b)[size_t(zel32_at)] : 0.0f);                        \
    } while (0)

}  // namespace zel32::test
