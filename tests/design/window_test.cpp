// The float and complex windows on every path: argument checks, weights
// against the closed forms in double, bit-for-bit symmetry, the special
// ends, placement, and the SIMD kernels (block boundaries, copy twins).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "design/window/window.h"
#include "design/design_tuning.h"
#include "support/bits.h"
#include "support/fpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "support/random.h"

namespace zel32 {
namespace {

using test::kInf;
using test::kNaN;
using test::bits_of;
using test::float_of;
using test::for_each_path;
using test::for_each_simd_path;
using test::table;

constexpr uint32_t kSignallingNan = 0x7F800001u;
constexpr double kTwoPi = 6.283185307179586;

// Float windows stay this close to the closed forms.
constexpr double kTolerance = 2e-6;

enum class Kind { hann, hamming, blackman };

double closed_form(Kind kind, int len, int k, double alpha) {
    const double x = kTwoPi * k / (len - 1);
    switch (kind) {
        case Kind::hann: return 0.5 - 0.5 * std::cos(x);
        case Kind::hamming: return 0.54 - 0.46 * std::cos(x);
        case Kind::blackman: return (alpha + 1) / 2 - 0.5 * std::cos(x) - alpha / 2 * std::cos(2 * x);
    }
    return 0;
}

std::vector<double> closed_forms(Kind kind, int len, double alpha) {
    std::vector<double> w(static_cast<size_t>(len));
    for (int k = 0; k < len; ++k) w[size_t(k)] = closed_form(kind, len, k, alpha);
    return w;
}

// --- The six exports through the dispatch table ------------------------------

struct WindowOp {
    const char* name;
    Kind kind;
    size_t parts;  // floats per element
    Status (*call)(int path, void* v, int len, float alpha);
};

const WindowOp kOps[] = {
    {"hann float", Kind::hann, 1,
     [](int path, void* v, int len, float) { return table().window_hann_float[path](static_cast<float*>(v), len); }},
    {"hann complex", Kind::hann, 2,
     [](int path, void* v, int len, float) {
         return table().window_hann_complex[path](static_cast<ComplexFloat*>(v), len);
     }},
    {"hamming float", Kind::hamming, 1,
     [](int path, void* v, int len, float) { return table().window_hamming_float[path](static_cast<float*>(v), len); }},
    {"hamming complex", Kind::hamming, 2,
     [](int path, void* v, int len, float) {
         return table().window_hamming_complex[path](static_cast<ComplexFloat*>(v), len);
     }},
    {"blackman float", Kind::blackman, 1,
     [](int path, void* v, int len, float a) {
         return table().window_blackman_float[path](static_cast<float*>(v), len, a);
     }},
    {"blackman complex", Kind::blackman, 2,
     [](int path, void* v, int len, float a) {
         return table().window_blackman_complex[path](static_cast<ComplexFloat*>(v), len, a);
     }},
};

// The alphas each operation runs with (Hann and Hamming ignore it).
std::vector<float> alphas_of(const WindowOp& op) {
    if (op.kind == Kind::blackman) return {-0.16f, 0.0f, 0.3f};
    return {0.0f};
}

// Floats placed `offset` bytes above the lower guard page with canary bytes
// behind them up to the upper guard page, or ending right at the upper
// guard page; a kernel that touches a byte outside the vector is caught.
class Placed {
public:
    Placed(const std::vector<float>& values, size_t offset, bool at_end = false)
        : bytes_(values.size() * 4),
          buf_(at_end ? bytes_ : bytes_ + offset + 64),
          at_(at_end ? buf_.end_aligned() : buf_.start_aligned() + offset),
          at_end_(at_end) {
        std::memset(buf_.start_aligned(), kCanary, buf_.size());
        std::memcpy(at_, values.data(), bytes_);
    }
    void* data() const { return at_; }
    std::vector<float> read() const {
        std::vector<float> out(bytes_ / 4);
        std::memcpy(out.data(), at_, bytes_);
        return out;
    }
    bool canaries_intact() const {
        if (at_end_) return true;
        for (unsigned char* p = buf_.start_aligned(); p < buf_.start_aligned() + buf_.size(); ++p) {
            if ((p < at_ || p >= at_ + bytes_) && *p != kCanary) return false;
        }
        return true;
    }

private:
    static constexpr unsigned char kCanary = 0xA5;
    size_t bytes_;
    test::GuardedBuffer buf_;
    unsigned char* at_;
    bool at_end_;
};

// Runs op over `values` at a placement and returns the result.
std::vector<float> run(const WindowOp& op, int path, const std::vector<float>& values, float alpha, size_t offset = 0,
                       bool at_end = false) {
    Placed buf(values, offset, at_end);
    const int len = int(values.size() / op.parts);
    EXPECT_EQ(op.call(path, buf.data(), len, alpha), STATUS_OK);
    EXPECT_TRUE(buf.canaries_intact());
    return buf.read();
}

// Ones, or (1, -2) per complex element: the result is the weights, and the
// imaginary part must be exactly -2 times the real part (the product by -2
// is exact, so the same weight gives it).
std::vector<float> unit_elements(int len, size_t parts) {
    std::vector<float> v(size_t(len) * parts, 1.0f);
    if (parts == 2)
        for (size_t i = 1; i < v.size(); i += 2) v[i] = -2.0f;
    return v;
}

std::vector<float> mixed_values(size_t n, unsigned seed) { return test::mixed_magnitudes<float>(n, 30, seed); }

// Checks the weights (real parts) of a unit run against the closed form,
// the mirror symmetry bit for bit and the complex parts; returns the worst
// error.
double check_unit_run(const WindowOp& op, const std::vector<float>& out, const std::vector<double>& want) {
    const size_t len = want.size();
    double worst = 0;
    for (size_t k = 0; k < len; ++k) {
        const float w = out[k * op.parts];
        const double err = std::fabs(double(w) - want[k]);
        worst = std::max(worst, err);
        if (!(err <= kTolerance)) {
            ADD_FAILURE() << "element " << k << " of " << len << ": " << w << ", closed form " << want[k];
            return worst;
        }
        if (bits_of(w) != bits_of(out[(len - 1 - k) * op.parts])) {
            ADD_FAILURE() << "element " << k << " of " << len << " differs from its mirror";
            return worst;
        }
        // Equal as numbers: cleared ends are +0.0 in both parts.
        if (op.parts == 2 && !(out[k * 2 + 1] == -2.0f * w)) {
            ADD_FAILURE() << "element " << k << " of " << len << ": parts weighed differently";
            return worst;
        }
    }
    return worst;
}

// --- Argument checks -----------------------------------------------------------

TEST(Window, NullPointerComesFirstThenLengthsBelowThreeAndNothingIsWritten) {
    for_each_path([&](int path) {
        for (const WindowOp& op : kOps) {
            SCOPED_TRACE(op.name);
            for (int len : {INT_MIN, -1, 0, 1, 2, 3, 4, 1000, INT_MAX}) {
                EXPECT_EQ(op.call(path, nullptr, len, -0.16f), STATUS_NULL_POINTER) << len;
            }
            const std::vector<float> data = mixed_values(16, 7);
            Placed buf(data, 4);
            for (int len : {INT_MIN, -7, -1, 0, 1, 2}) {
                EXPECT_EQ(op.call(path, buf.data(), len, kNaN), STATUS_BAD_SIZE) << len;
            }
            EXPECT_TRUE(buf.read() == data);
            EXPECT_TRUE(buf.canaries_intact());
        }
    });
}

// --- Weights against the closed forms ------------------------------------------

// Every length that ends a SIMD kernel in another stage: one to five pairs
// (tail only, one block, a block and a tail), odd and even, around the
// block kernels' limit, and a few long vectors.
std::vector<int> weight_lengths() {
    std::vector<int> out;
    for (int len = 3; len <= 20; ++len) out.push_back(len);
    const int limit = int(WINDOW_BLOCK_MAX_PAIRS);
    for (int len = 2 * limit - 2; len <= 2 * limit + 3; ++len) out.push_back(len);
    for (int len : {31, 32, 33, 100, 101, 4097, 65536, 65537}) out.push_back(len);
    return out;
}

TEST(Window, WeightsMatchTheClosedFormsAndMirrorBitForBit) {
    // At 53 bits (the platform default for threads on Windows) and at 64.
    for (uint16_t cw : {uint16_t(0x027F), uint16_t(0x037F)}) {
        test::X87ControlScope x87(cw);
        test::MxcsrScope mxcsr(test::kMxcsrDefault);
        SCOPED_TRACE("x87 control word " + std::to_string(cw));
        for (const WindowOp& op : kOps) {
            SCOPED_TRACE(op.name);
            for (float alpha : alphas_of(op)) {
                SCOPED_TRACE("alpha " + std::to_string(alpha));
                for (int len : weight_lengths()) {
                    SCOPED_TRACE("len " + std::to_string(len));
                    const std::vector<double> want = closed_forms(op.kind, len, alpha);
                    const std::vector<float> unit = unit_elements(len, op.parts);
                    for_each_path([&](int path) { check_unit_run(op, run(op, path, unit, alpha), want); });
                }
            }
        }
    }
}

// Any data: each result is the element times a weight near the closed form,
// and the same vector at any placement gives the same bits.
TEST(Window, ProductsFollowTheWeightsAtEveryPlacement) {
    test::X87ControlScope x87;
    test::MxcsrScope mxcsr(test::kMxcsrDefault);
    struct Where {
        size_t offset;
        bool at_end;
    };
    const Where kWhere[] = {{0, false}, {4, false}, {8, false}, {12, false}, {1, false}, {2, false}, {0, true}};
    std::vector<int> lens;
    for (int len = 3; len <= 20; ++len) lens.push_back(len);
    for (int len : {33, 34, 1023, 1024, 1025, 1026, 1027}) lens.push_back(len);
    for (const WindowOp& op : kOps) {
        SCOPED_TRACE(op.name);
        const float alpha = op.kind == Kind::blackman ? -0.16f : 0.0f;
        for (int len : lens) {
            SCOPED_TRACE("len " + std::to_string(len));
            const std::vector<double> want = closed_forms(op.kind, len, alpha);
            const std::vector<float> data = mixed_values(size_t(len) * op.parts, unsigned(len));
            for_each_path([&](int path) {
                const std::vector<float> first = run(op, path, data, alpha);
                for (size_t i = 0; i < data.size(); ++i) {
                    const double x = data[i], w = want[i / op.parts];
                    const bool end = i / op.parts == 0 || i / op.parts == size_t(len) - 1;
                    // The exact-zero weights of the ends: zeros of either sign.
                    if (end && w == 0 && first[i] == 0) continue;
                    ASSERT_LE(std::fabs(first[i] - x * w), kTolerance * std::fabs(x) + std::fabs(x * w) * 0x1p-23)
                        << "scalar " << i;
                }
                for (const Where& at : kWhere) {
                    const std::vector<float> out = run(op, path, data, alpha, at.offset, at.at_end);
                    for (size_t i = 0; i < out.size(); ++i) {
                        ASSERT_EQ(bits_of(out[i]), bits_of(first[i]))
                            << "scalar " << i << " at offset " << at.offset << (at.at_end ? " at the end" : "");
                    }
                }
            });
        }
    }
}

TEST(Window, KnownValuesOfShortWindows) {
    test::X87ControlScope x87;
    for_each_path([&](int path) {
        // Hann of 4: 0, 0.75, 0.75, 0.
        std::vector<float> out = run(kOps[0], path, {1, 1, 1, 1}, 0);
        EXPECT_EQ(out[0], 0.0f);
        EXPECT_NEAR(out[1], 0.75f, 1e-7);
        EXPECT_EQ(out[1], out[2]);
        EXPECT_EQ(out[3], 0.0f);
        // Blackman(-0.16) of 5: 0, 0.34, 1, 0.34, 0.
        out = run(kOps[4], path, {1, 1, 1, 1, 1}, -0.16f);
        const float want[] = {0, 0.34f, 1, 0.34f, 0};
        for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(out[k], want[k], 1e-7) << k;
        // Hamming of 3: ends by 0.54 - 0.46, the middle alone.
        out = run(kOps[2], path, {-1.5f, 7.0f, 2.0f}, 0);
        EXPECT_NEAR(out[0], -1.5 * 0.08, 1e-7);
        EXPECT_EQ(out[1], 7.0f);
        EXPECT_NEAR(out[2], 2.0 * 0.08, 1e-7);
    });
}

// --- Ends and the middle ---------------------------------------------------------

// The end values every case starts from, per element part.
const float kEndValues[] = {-2.0f, 3.0f, kNaN, -kInf, -0.0f};

bool is_simd(int path) { return path != PATH_GENERIC; }

// Hann and Blackman of three clear both ends to +0.0 on every path; from
// four on, Hann ends meet an exact zero weight (a negative end gives -0.0,
// NaN or infinity gives NaN), Blackman ends are +0.0 on the SIMD paths and
// the generic path's exact-zero product there; Hamming ends are scaled.
// An odd len's middle keeps its bits (a signalling NaN stays one).
TEST(Window, EndsAndTheMiddleOnEveryPath) {
    test::X87ControlScope x87;
    const int limit = int(WINDOW_BLOCK_MAX_PAIRS);
    for (const WindowOp& op : kOps) {
        SCOPED_TRACE(op.name);
        for (int len : {3, 4, 5, 9, 10, 17, 2 * limit + 1, 2 * limit + 2, 2 * limit + 3}) {
            SCOPED_TRACE("len " + std::to_string(len));
            for (float end : kEndValues) {
                SCOPED_TRACE("end " + std::to_string(end));
                std::vector<float> v(size_t(len) * op.parts, 1.0f);
                for (size_t i = 0; i < op.parts; ++i) {
                    v[i] = end;
                    v[v.size() - op.parts + i] = end;
                    if (len % 2) v[size_t(len / 2) * op.parts + i] = float_of(kSignallingNan);
                }
                for_each_path([&](int path) {
                    const std::vector<float> out = run(op, path, v, -0.16f);
                    for (size_t e : {size_t(0), size_t(len - 1)}) {
                        for (size_t i = 0; i < op.parts; ++i) {
                            const float got = out[e * op.parts + i];
                            const bool cleared = (len == 3 && op.kind != Kind::hamming) ||
                                                 (op.kind == Kind::blackman && is_simd(path));
                            if (cleared) {
                                EXPECT_EQ(bits_of(got), 0u) << "element " << e;
                            } else if (op.kind == Kind::hamming) {
                                if (std::isnan(end) || std::isinf(end)) EXPECT_TRUE(std::isnan(got) || std::isinf(got));
                                else EXPECT_NEAR(got, end * 0.08, 1e-6 * std::fabs(end)) << "element " << e;
                            } else if (std::isnan(end) || std::isinf(end)) {
                                EXPECT_TRUE(std::isnan(got)) << "element " << e;
                            } else {
                                EXPECT_EQ(bits_of(got), bits_of(end * 0.0f)) << "element " << e;
                            }
                        }
                    }
                    if (len % 2) {
                        for (size_t i = 0; i < op.parts; ++i) {
                            EXPECT_EQ(bits_of(out[size_t(len / 2) * op.parts + i]), kSignallingNan) << "the middle";
                        }
                    }
                });
            }
        }
    }
}

// The block kernels start the Hamming sequence from 0.46 rounded to float
// while B cos theta uses the double 0.46: their weights depart from the
// closed form by about 1.4e-6 at 512 pairs. Above the limit the scalar loop
// starts from the double and the other paths never round the start.
TEST(Window, HammingBlockKernelsKeepTheirFloatStart) {
    test::X87ControlScope x87;
    const int limit = int(WINDOW_BLOCK_MAX_PAIRS);
    for (int op_index : {2, 3}) {
        const WindowOp& op = kOps[op_index];
        SCOPED_TRACE(op.name);
        for (int len : {2 * limit, 2 * limit + 1, 2 * limit + 2}) {
            SCOPED_TRACE("len " + std::to_string(len));
            const std::vector<double> want = closed_forms(op.kind, len, 0);
            for_each_path([&](int path) {
                const double worst = check_unit_run(op, run(op, path, unit_elements(len, op.parts), 0), want);
                const bool float_start = is_simd(path) && !kDesignTuning[path].WINDOW_TWO_LANE_COSINE_SUMS &&
                                         size_t(len / 2) <= kDesignTuning[path].WINDOW_BLOCK_MAX_PAIRS;
                if (float_start) {
                    EXPECT_GT(worst, 1.2e-6);
                    EXPECT_LT(worst, 1.6e-6);
                } else {
                    EXPECT_LT(worst, 1e-7);
                }
            });
        }
    }
}

// --- The SIMD kernels directly ---------------------------------------------------

// The kernels of each path, by path index (0 has none).
struct PathKernels {
    decltype(&sse2::hann_float_kernel) hann_float, hamming_float;
    decltype(&sse2::hann_complex_kernel) hann_complex, hamming_complex;
    decltype(&sse2::hann_float_block_kernel) hann_float_block, hamming_float_block;
    decltype(&sse2::hann_complex_block_kernel) hann_complex_block, hamming_complex_block;
    decltype(&sse2::blackman_float_block_kernel) blackman_float_block;
    decltype(&sse2::blackman_complex_block_kernel) blackman_complex_block;
    decltype(&sse2::hann_float_block_copy_kernel) hann_float_copy, hamming_float_copy;
    decltype(&sse2::hann_complex_block_copy_kernel) hann_complex_copy, hamming_complex_copy;
    decltype(&sse2::blackman_float_block_copy_kernel) blackman_float_copy;
    decltype(&sse2::blackman_complex_block_copy_kernel) blackman_complex_copy;
};

#define ZEL32_WINDOW_KERNEL_ROW(ns)                                                                             \
    {ns::hann_float_kernel,          ns::hamming_float_kernel,          ns::hann_complex_kernel,               \
     ns::hamming_complex_kernel,     ns::hann_float_block_kernel,       ns::hamming_float_block_kernel,        \
     ns::hann_complex_block_kernel,  ns::hamming_complex_block_kernel,  ns::blackman_float_block_kernel,       \
     ns::blackman_complex_block_kernel, ns::hann_float_block_copy_kernel, ns::hamming_float_block_copy_kernel, \
     ns::hann_complex_block_copy_kernel, ns::hamming_complex_block_copy_kernel,                                \
     ns::blackman_float_block_copy_kernel, ns::blackman_complex_block_copy_kernel}

const PathKernels kPathKernels[kPathCount] = {
    {},
    ZEL32_WINDOW_KERNEL_ROW(sse2),
    ZEL32_WINDOW_KERNEL_ROW(sse3),
    ZEL32_WINDOW_KERNEL_ROW(ssse3),
    ZEL32_WINDOW_KERNEL_ROW(sse41),
    ZEL32_WINDOW_KERNEL_ROW(avx),
};
#undef ZEL32_WINDOW_KERNEL_ROW

// One window on one element type through its SIMD kernels, with the seeds
// the entries pass for a vector of len elements: B cos theta (0.5 cos theta
// for Blackman), 2 cos theta and 2 cos 2theta.
struct KernelCase {
    const char* name;
    Kind kind;
    size_t parts;

    double b() const { return kind == Kind::hamming ? 0.46 : 0.5; }
    static double cos_step(int len) { return std::cos(kTwoPi / double(len - 1)); }
    static double two_c(int len) { return 2 * cos_step(len); }
    static double two_cos2(int len) { return 2 * std::cos(2 * kTwoPi / double(len - 1)); }

    // The in-place block kernel over `pairs` pairs of a vector of len.
    void block(int path, float* v, int len, int pairs, float alpha) const {
        const PathKernels& k = kPathKernels[path];
        const double bc = b() * cos_step(len), tc = two_c(len);
        ComplexFloat* c = reinterpret_cast<ComplexFloat*>(v);
        float* last = v + (size_t(len) - 1) * parts;
        ComplexFloat* c_last = reinterpret_cast<ComplexFloat*>(last);
        switch (kind) {
            case Kind::hann:
                if (parts == 1) k.hann_float_block(v, last, pairs, bc, tc);
                else k.hann_complex_block(c, c_last, pairs, bc, tc);
                break;
            case Kind::hamming:
                if (parts == 1) k.hamming_float_block(v, last, pairs, bc, tc);
                else k.hamming_complex_block(c, c_last, pairs, bc, tc);
                break;
            case Kind::blackman:
                if (parts == 1) k.blackman_float_block(v, last, alpha, pairs, bc, tc);
                else k.blackman_complex_block(c, c_last, alpha, pairs, bc, tc);
                break;
        }
    }

    // The block kernel's copy twin.
    void block_copy(int path, const float* s, float* d, int len, float alpha) const {
        const PathKernels& k = kPathKernels[path];
        const double bc = b() * cos_step(len), tc = two_c(len);
        const size_t back = (size_t(len) - 1) * parts;
        const ComplexFloat* cs = reinterpret_cast<const ComplexFloat*>(s);
        const ComplexFloat* cs_last = reinterpret_cast<const ComplexFloat*>(s + back);
        ComplexFloat* cd = reinterpret_cast<ComplexFloat*>(d);
        ComplexFloat* cd_last = reinterpret_cast<ComplexFloat*>(d + back);
        switch (kind) {
            case Kind::hann:
                if (parts == 1) k.hann_float_copy(s, s + back, d, d + back, len, bc, tc);
                else k.hann_complex_copy(cs, cs_last, cd, cd_last, len, bc, tc);
                break;
            case Kind::hamming:
                if (parts == 1) k.hamming_float_copy(s, s + back, d, d + back, len, bc, tc);
                else k.hamming_complex_copy(cs, cs_last, cd, cd_last, len, bc, tc);
                break;
            case Kind::blackman:
                if (parts == 1) k.blackman_float_copy(s, s + back, d, d + back, alpha, len, bc, tc);
                else k.blackman_complex_copy(cs, cs_last, cd, cd_last, alpha, len, bc, tc);
                break;
        }
    }

    // The two-lane kernel (Hann and Hamming only), src and dst as given.
    bool has_two_lane() const { return kind != Kind::blackman; }
    void two_lane(int path, const float* s, float* d, int len, float) const {
        const PathKernels& k = kPathKernels[path];
        const double bc = b() * cos_step(len), tc = two_c(len);
        const size_t back = (size_t(len) - 1) * parts;
        const ComplexFloat* cs = reinterpret_cast<const ComplexFloat*>(s);
        ComplexFloat* cd = reinterpret_cast<ComplexFloat*>(d);
        const bool hann = kind == Kind::hann;
        if (parts == 1) {
            (hann ? k.hann_float : k.hamming_float)(s, s + back, d, d + back, len, bc, tc, two_cos2(len));
        } else {
            (hann ? k.hann_complex : k.hamming_complex)(cs, reinterpret_cast<const ComplexFloat*>(s + back), cd,
                                                        reinterpret_cast<ComplexFloat*>(d + back), len, bc, tc);
        }
    }
};

const KernelCase kKernelCases[] = {
    {"hann float", Kind::hann, 1},         {"hamming float", Kind::hamming, 1},
    {"hann complex", Kind::hann, 2},       {"hamming complex", Kind::hamming, 2},
    {"blackman float", Kind::blackman, 1}, {"blackman complex", Kind::blackman, 2},
};

// Pairs that end a block kernel in each stage: tail only (1 to 3), one
// block (4), a block and a tail (5), and both sides of the limit.
std::vector<int> kernel_pairs(int path) {
    const int limit = int(kDesignTuning[path].WINDOW_BLOCK_MAX_PAIRS);
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, limit - 1, limit, limit + 1, limit + 2};
}

TEST(WindowKernels, BlockKernelsWeighEveryStageLikeTheClosedForm) {
    test::X87ControlScope x87;
    for_each_simd_path([&](int path) {
        for (const KernelCase& kc : kKernelCases) {
            SCOPED_TRACE(kc.name);
            const WindowOp op{kc.name, kc.kind, kc.parts, nullptr};
            for (int pairs : kernel_pairs(path)) {
                for (int len : {2 * pairs, 2 * pairs + 1}) {
                    if (len < 3) continue;
                    SCOPED_TRACE("len " + std::to_string(len));
                    std::vector<float> v = unit_elements(len, kc.parts);
                    if (len % 2)
                        for (size_t i = 0; i < kc.parts; ++i) v[size_t(pairs) * kc.parts + i] = float_of(kSignallingNan);
                    Placed buf(v, 8);
                    kc.block(path, static_cast<float*>(buf.data()), len, pairs, -0.16f);
                    ASSERT_TRUE(buf.canaries_intact());
                    std::vector<float> out = buf.read();
                    if (len % 2) {
                        for (size_t i = 0; i < kc.parts; ++i) {
                            EXPECT_EQ(bits_of(out[size_t(pairs) * kc.parts + i]), kSignallingNan) << "the middle";
                            out[size_t(pairs) * kc.parts + i] = i == 0 ? 1.0f : -2.0f;  // weight 1
                        }
                    }
                    check_unit_run(op, out, closed_forms(kc.kind, len, -0.16));
                }
            }
        }
    });
}

// Runs `in_place` on one copy of the data and `out_of_place` from a second
// copy into a third buffer: the results agree bit for bit, the source is
// unchanged and nothing outside the destination is written.
template <typename InPlace, typename OutOfPlace>
void expect_same_bits(const std::vector<float>& data, size_t src_offset, size_t dst_offset, InPlace in_place,
                      OutOfPlace out_of_place) {
    Placed in(data, src_offset), src(data, src_offset), dst(std::vector<float>(data.size(), 9.0f), dst_offset);
    in_place(static_cast<float*>(in.data()));
    out_of_place(static_cast<const float*>(src.data()), static_cast<float*>(dst.data()));
    ASSERT_TRUE(src.read() == data);
    ASSERT_TRUE(dst.canaries_intact());
    const std::vector<float> a = in.read(), b = dst.read();
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(bits_of(a[i]), bits_of(b[i])) << "scalar " << i << ", offsets " << src_offset << "/" << dst_offset;
    }
}

// The copy twins give the in-place kernels' bits and copy an odd len's
// middle; the two-lane kernels out of place give their in-place bits.
// Placements mix aligned and unaligned blocks on either side.
TEST(WindowKernels, OutOfPlaceKernelsEqualTheirInPlaceForms) {
    test::X87ControlScope x87;
    const float alpha = 0.25f;
    for_each_simd_path([&](int path) {
        for (const KernelCase& kc : kKernelCases) {
            SCOPED_TRACE(kc.name);
            for (int pairs : kernel_pairs(path)) {
                for (int len : {2 * pairs, 2 * pairs + 1}) {
                    if (len < 3) continue;
                    SCOPED_TRACE("len " + std::to_string(len));
                    const std::vector<float> data = mixed_values(size_t(len) * kc.parts, unsigned(len + 17));
                    for (size_t src_offset : {0, 4, 8}) {
                        for (size_t dst_offset : {0, 12}) {
                            {
                                SCOPED_TRACE("block copy");
                                expect_same_bits(
                                    data, src_offset, dst_offset,
                                    [&](float* v) { kc.block(path, v, len, len / 2, alpha); },
                                    [&](const float* s, float* d) { kc.block_copy(path, s, d, len, alpha); });
                            }
                            if (kc.has_two_lane()) {
                                SCOPED_TRACE("two-lane");
                                expect_same_bits(
                                    data, src_offset, dst_offset,
                                    [&](float* v) { kc.two_lane(path, v, v, len, alpha); },
                                    [&](const float* s, float* d) { kc.two_lane(path, s, d, len, alpha); });
                            }
                        }
                    }
                }
            }
        }
    });
}

// The kernels work on the x87 register stack by hand; every export and
// every kernel must return with it empty, at each stage of the loops (tail
// only, blocks, the scalar loop above the limit) and for odd and even len.
TEST(WindowKernels, EveryRoutineLeavesTheX87StackEmpty) {
    test::X87ControlScope x87;
    ASSERT_EQ(test::read_x87_tags(), test::kX87StackEmpty);
    for (const WindowOp& op : kOps) {
        SCOPED_TRACE(op.name);
        for (int len : {3, 4, 5, 9, 10, 2 * int(WINDOW_BLOCK_MAX_PAIRS) + 1, 2 * int(WINDOW_BLOCK_MAX_PAIRS) + 2}) {
            SCOPED_TRACE("len " + std::to_string(len));
            std::vector<float> v = unit_elements(len, op.parts);
            for_each_path([&](int path) {
                op.call(path, v.data(), len, -0.16f);
                EXPECT_EQ(test::read_x87_tags(), test::kX87StackEmpty);
            });
        }
    }
    for_each_simd_path([&](int path) {
        std::vector<int> lens;
        for (int pairs : kernel_pairs(path)) lens.insert(lens.end(), {2 * pairs, 2 * pairs + 1});
        for (const KernelCase& kc : kKernelCases) {
            SCOPED_TRACE(kc.name);
            for (int len : lens) {
                if (len < 3) continue;
                SCOPED_TRACE("len " + std::to_string(len));
                std::vector<float> v = unit_elements(len, kc.parts), d(v.size());
                kc.block(path, v.data(), len, len / 2, 0.25f);
                EXPECT_EQ(test::read_x87_tags(), test::kX87StackEmpty) << "block";
                kc.block_copy(path, v.data(), d.data(), len, 0.25f);
                EXPECT_EQ(test::read_x87_tags(), test::kX87StackEmpty) << "block copy";
                if (kc.has_two_lane()) {
                    kc.two_lane(path, v.data(), d.data(), len, 0.25f);
                    EXPECT_EQ(test::read_x87_tags(), test::kX87StackEmpty) << "two-lane";
                }
            }
        }
    });
}

}  // namespace
}  // namespace zel32
