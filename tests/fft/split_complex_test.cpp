// The split-complex transforms of the SIMD paths, called directly on each
// path: the bits of the interleaved kernels on the same values, whatever the
// alignment of the four arrays and however the outputs lie over the inputs;
// their values against a double-precision FFT.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blocked_kernels.h"
#include "blocked_model.h"
#include "dft_check.h"
#include "fft/radix/split_complex.h"
#include "fft/tuning.h"
#include "fft_reference.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::ComplexVector;
using test::Floats;
using test::imaginary_parts;
using test::joined;
using test::kRoutines;
using test::PlacedComplex;
using test::real_parts;
using test::Tables;
using test::Work;
using PlacedFloats = test::PlacedArray<float>;

struct SplitRoutines {
    void (*medium[2])(const float*, const float*, float*, float*, int, const float*, const int32_t*, float*);
    void (*passes[2])(float*, float*, int, const float*, float*);
};

#define ZEL32_SPLIT_ROUTINES_OF(path)                                                     \
    SplitRoutines {                                                                       \
        {path::fft_medium_split_forward, path::fft_medium_split_inverse},                 \
            {path::fft_radix_passes_split_forward, path::fft_radix_passes_split_inverse}, \
    }

const SplitRoutines kSplit[kPathCount] = {
    {},
    ZEL32_SPLIT_ROUTINES_OF(sse2),
    ZEL32_SPLIT_ROUTINES_OF(sse3),
    ZEL32_SPLIT_ROUTINES_OF(ssse3),
    ZEL32_SPLIT_ROUTINES_OF(sse41),
    ZEL32_SPLIT_ROUTINES_OF(avx),
};

ComplexVector bit_reversed(const ComplexVector& x, int order) {
    ComplexVector out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[test::model_reverse(i, order)] = x[i];
    return out;
}

// Orders 3 (direct), 4 (first stage and last pass), 5 (the radix-2 last
// pass, or the 8-point start), 6, 7, 10 (unblocked on every path), 11 and
// 12 (blocks of 1024 or 2048 points), and the orders of the path's
// single-point first stage of even orders and the next odd one.
std::vector<int> orders_of(int path) {
    std::vector<int> orders = {3, 4, 5, 6, 7, 10, 11, 12};
    const int32_t sixteen = kFftTuning[path].SIXTEEN_POINT_STAGE_MIN_POINTS;
    if (sixteen > 0) {
        int order = 0;
        while ((int32_t(1) << order) < sixteen) ++order;
        orders.push_back(order);
        orders.push_back(order + 1);
    }
    return orders;
}

std::string where(int order, bool inverse) {
    return "order " + std::to_string(order) + (inverse ? " inverse" : " forward");
}

// Where the four arrays lie: byte offsets from a 64-byte boundary, and
// whether the outputs are separate arrays, the inputs themselves, or the
// inputs crossed (real parts written over the imaginary input).
enum class Outputs { separate, inputs, crossed };

struct SplitPlacement {
    const char* name;
    Outputs outputs;
    size_t src_re, src_im, dst_re, dst_im;
};

constexpr SplitPlacement kPlacements[] = {
    {"separate, aligned", Outputs::separate, 0, 0, 0, 0},
    {"separate, 4, 8, 12 and 0 bytes off", Outputs::separate, 4, 8, 12, 0},
    {"separate, 12, 0, 8 and 4 bytes off", Outputs::separate, 12, 0, 8, 4},
    {"separate, only the outputs aligned", Outputs::separate, 8, 8, 0, 0},
    {"in place, aligned", Outputs::inputs, 0, 0, 0, 0},
    {"in place, 4 and 12 bytes off", Outputs::inputs, 4, 12, 0, 0},
    {"crossed, aligned", Outputs::crossed, 0, 0, 0, 0},
    {"crossed, 8 and 4 bytes off", Outputs::crossed, 8, 4, 0, 0},
};

// The split arrays of one call.
struct SplitCall {
    SplitCall(const ComplexVector& x, const SplitPlacement& p)
        : src_re(real_parts(x), p.src_re), src_im(imaginary_parts(x), p.src_im), dst_re(x.size(), p.dst_re),
          dst_im(x.size(), p.dst_im), outputs(p.outputs) {}
    float* out_re() { return outputs == Outputs::separate ? dst_re.get() : outputs == Outputs::inputs ? src_re.get() : src_im.get(); }
    float* out_im() { return outputs == Outputs::separate ? dst_im.get() : outputs == Outputs::inputs ? src_im.get() : src_re.get(); }
    ComplexVector result() {
        const size_t n = src_re.values().size();
        return joined(Floats(out_re(), out_re() + n), Floats(out_im(), out_im() + n));
    }
    bool margins_intact() const {
        return src_re.margins_intact() && src_im.margins_intact() && dst_re.margins_intact() && dst_im.margins_intact();
    }
    PlacedFloats src_re, src_im, dst_re, dst_im;
    Outputs outputs;
};

// The whole transform gives the bits of the interleaved fused kernel at
// every placement; N = 8 reads neither table nor work buffer (all null),
// and separate inputs stay unchanged.
TEST(MediumSplit, GivesTheInterleavedBitsAtEveryPlacement) {
    test::for_each_simd_path([](int path) {
        for (int order : orders_of(path)) {
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            const ComplexVector x = test::random_complex(int(n), uint32_t(order * 17 + path));
            for (bool inverse : {false, true}) {
                PlacedComplex src(x, 0), want(n, 0);
                Work work(n);
                kRoutines[path].medium[inverse](src.get(), want.get(), int(n), tables.twiddles(), tables.bitrev(),
                                                work.get());
                for (const SplitPlacement& p : kPlacements) {
                    SCOPED_TRACE(where(order, inverse) + ", " + p.name);
                    SplitCall call(x, p);
                    Work split_work(n);
                    const bool direct = n == 8;
                    kSplit[path].medium[inverse](call.src_re.get(), call.src_im.get(), call.out_re(), call.out_im(),
                                                 int(n), direct ? nullptr : tables.twiddles(),
                                                 direct ? nullptr : tables.bitrev(),
                                                 direct ? nullptr : split_work.get());
                    ZEL32_EXPECT_SAME_BITS(call.result(), want.values());
                    if (p.outputs == Outputs::separate) {
                        ZEL32_EXPECT_SAME_BITS(joined(call.src_re.values(), call.src_im.values()), x);
                    }
                    EXPECT_TRUE(call.margins_intact());
                }
            }
        }
    });
}

// Bit-reversed input transformed in place: the bits of the interleaved
// radix passes with the interleaved last pass; the intermediate data go
// through the work buffer, all of whose bytes are written.
TEST(RadixPassesSplit, GiveTheInterleavedBitsAtEveryPlacement) {
    test::for_each_simd_path([](int path) {
        for (int order : orders_of(path)) {
            if (order < 5) continue;
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            const ComplexVector x = bit_reversed(test::random_complex(int(n), uint32_t(order * 19 + path)), order);
            for (bool inverse : {false, true}) {
                PlacedComplex want(x, 0);
                Work work(n);
                kRoutines[path].passes[inverse](want.get(), int(n), tables.twiddles(), work.get(), 1);
                for (const SplitPlacement& p : kPlacements) {
                    if (p.outputs != Outputs::inputs) continue;
                    SCOPED_TRACE(where(order, inverse) + ", " + p.name);
                    SplitCall call(x, p);
                    Work split_work(n);
                    kSplit[path].passes[inverse](call.src_re.get(), call.src_im.get(), int(n), tables.twiddles(),
                                                 split_work.get());
                    ZEL32_EXPECT_SAME_BITS(call.result(), want.values());
                    EXPECT_EQ(split_work.marks(), 0u);
                    EXPECT_TRUE(call.margins_intact());
                }
            }
        }
    });
}

// Against a double-precision FFT, and forward then inverse returns N times
// the input, within rounding.
TEST(MediumSplit, IsAccurate) {
    test::for_each_simd_path([](int path) {
        for (int order : orders_of(path)) {
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            const ComplexVector x = test::random_complex(int(n), uint32_t(order * 23 + path));
            const double bound = 2.0 * order * std::ldexp(1.0, -24);
            SplitCall call(x, kPlacements[1]);
            Work work(n);
            for (bool inverse : {false, true}) {
                SCOPED_TRACE(where(order, inverse));
                kSplit[path].medium[inverse](call.src_re.get(), call.src_im.get(), call.out_re(), call.out_im(), int(n),
                                             tables.twiddles(), tables.bitrev(), work.get());
                EXPECT_LT(test::relative_l2_error(call.result(), test::fft_double(x, inverse)), bound);
            }
            kSplit[path].medium[0](call.src_re.get(), call.src_im.get(), call.out_re(), call.out_im(), int(n),
                                   tables.twiddles(), tables.bitrev(), work.get());
            kSplit[path].medium[1](call.out_re(), call.out_im(), call.out_re(), call.out_im(), int(n),
                                   tables.twiddles(), tables.bitrev(), work.get());
            std::vector<ComplexDouble> scaled(n);
            for (size_t i = 0; i < n; ++i) scaled[i] = {double(x[i].re) * double(n), double(x[i].im) * double(n)};
            EXPECT_LT(test::relative_l2_error(call.result(), scaled), 2 * bound) << where(order, false);
        }
    });
}

}  // namespace
}  // namespace zel32
