#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/bits.h"
#include "support/fpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "vector/arithmetic_tuning.h"
#include "vector/statistics/dot.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::Placed;

constexpr float kBig = 16777216.0f;  // 2^24: adding 1 to it in float is lost

// The order of additions each path promises, written as which of sixteen
// lane slots (4 * accumulator + lane) every product goes to, in index order;
// then the fixed reduction. A scalar model of the plans, in float.
class SlotModel {
public:
    SlotModel(const float* a, const float* b, size_t n) : a_(a), b_(b), n_(n) {}

    float p(size_t k) const { return a_[k] * b_[k]; }
    void add(int slot, size_t k) { slot_[slot] = slot_[slot] + p(k); }

    // Blocks of `size` products into slots 0..size-1 while that many remain.
    size_t blocks(size_t j, size_t size) {
        for (; n_ - j >= size; j += size)
            for (size_t i = 0; i < size; ++i) add(int(i), j + i);
        return j;
    }
    // Pairs into slots 0 and 1, a last single one into slot 0.
    void tail(size_t j) {
        for (; n_ - j >= 2; j += 2) {
            add(0, j);
            add(1, j + 1);
        }
        if (j < n_) add(0, j);
    }
    float reduce() const {
        float e[4];
        for (int l = 0; l < 4; ++l) e[l] = (slot_[l] + slot_[4 + l]) + (slot_[8 + l] + slot_[12 + l]);
        return (e[0] + e[2]) + (e[1] + e[3]);
    }

private:
    const float* a_;
    const float* b_;
    size_t n_;
    float slot_[16] = {};
};

bool at16(const void* p, size_t k = 0) { return (reinterpret_cast<uintptr_t>(p) + 4 * k) % 16 == 0; }
bool at4(const void* p) { return reinterpret_cast<uintptr_t>(p) % 4 == 0; }
uintptr_t offset16(const void* p, size_t k) { return (reinterpret_cast<uintptr_t>(p) + 4 * k) % 16; }

// a and b are the caller's values (any alignment); pa and pb the addresses
// the library sees.
float expected_dot(int path, const float* a, const float* b, size_t n, const void* pa, const void* pb) {
    if (path == PATH_GENERIC) {
        // Exact products, 53-bit sums: double models the x87 unit at 0x027F.
        double s = 0;
        for (size_t k = 0; k < n; ++k) s += double(a[k]) * double(b[k]);
        return float(s);
    }
    SlotModel m(a, b, n);
    if (n <= kArithmeticTuning[path].DOT_SHORT_MAX) {
        float even = 0, odd = 0;
        size_t j = 0;
        for (; j + 2 <= n; j += 2) {
            even = even + m.p(j);
            odd = odd + m.p(j + 1);
        }
        if (j < n) odd = odd + m.p(j);
        return odd + even;
    }
    if (at16(pa) && at16(pb)) {
        m.tail(m.blocks(0, 16));
        return m.reduce();
    }
    size_t j = 0;
    if (path >= PATH_SSSE3) {
        if (!at4(pa) || !at4(pb)) {
            m.tail(0);
            return m.reduce();
        }
        const void* shifted = pa;
        if (!at16(pb)) {
            if (at16(pa)) {
                shifted = pb;
            } else {
                while (!at16(pb, j)) m.add(0, j++);
            }
        }
        if (at16(shifted, j)) {
            m.tail(m.blocks(j, 16));
            return m.reduce();
        }
        for (int l = 0; l < 4; ++l) m.add(l, j + l);
        j += 4;
        while (n - j >= 16) {
            for (int i = 0; i < 12; ++i) m.add(i, j + i);
            j += 12;
        }
        m.tail(j);
        return m.reduce();
    }
    const bool a_leads = !at4(pb) && at4(pa);
    const void* lead = a_leads ? pa : pb;
    const void* shifted = a_leads ? pb : pa;
    while (j < n && !at16(lead, j)) m.add(0, j++);
    if (at16(shifted, j)) {
        m.tail(m.blocks(j, 16));
    } else if (path == PATH_SSE3) {
        m.tail(m.blocks(j, 16));
    } else {
        const uintptr_t off = offset16(shifted, j);
        m.tail(m.blocks(j, off == 4 || off == 12 ? 8 : 12));
    }
    return m.reduce();
}

float run_dot(int path, const float* a, const float* b, int n) {
    float r = -12345.0f;
    EXPECT_EQ(test::table().dot_product[path](a, b, n, &r), STATUS_OK);
    return r;
}

// Values whose sums round at nearly every step: 1 to 4 significant bits
// over a wide range of magnitudes, either sign.
std::vector<float> rounding_data(std::mt19937& rng, size_t n) {
    std::uniform_int_distribution<int> mant(1, 15), expo(-12, 12), sign(0, 1);
    std::vector<float> v(n);
    for (float& x : v) x = std::ldexp(float(mant(rng)), expo(rng)) * (sign(rng) ? -1.0f : 1.0f);
    return v;
}

const size_t kByteOffsets[] = {0, 4, 8, 12, 1, 2, 6};
const size_t kCounts[] = {1, 2, 3, 14, 15, 16, 17, 18, 19, 20, 23, 24, 27, 28, 31, 32, 33, 35, 40, 47, 48, 63, 64, 65, 100, 131};

TEST(DotProduct, EachPathAddsInItsOwnOrderAtEveryAlignment) {
    test::X87ControlScope x87(0x027F);
    std::mt19937 rng(7);
    test::for_each_path([&](int path) {
        for (size_t n : kCounts) {
            const std::vector<float> a = rounding_data(rng, n), b = rounding_data(rng, n);
            for (size_t oa : kByteOffsets) {
                for (size_t ob : kByteOffsets) {
                    const Placed<float> pa(a, oa), pb(b, ob);
                    const float got = run_dot(path, pa.get(), pb.get(), int(n));
                    const float want = expected_dot(path, a.data(), b.data(), n, pa.get(), pb.get());
                    ASSERT_EQ(bits_of(got), bits_of(want)) << "n " << n << " a at " << oa << " b at " << ob << ": got "
                                                           << got << " want " << want;
                }
            }
        }
    });
}

// One 2^24 among ones: the ones that share its lane are lost one by one,
// so the result counts the ones added elsewhere.
TEST(DotProduct, BigValueAmongOnesAtEveryElementOffset) {
    test::X87ControlScope x87(0x027F);
    test::for_each_path([&](int path) {
        for (size_t n : {15u, 16u, 21u, 37u, 64u, 70u}) {
            for (size_t at : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(5), n - 1}) {
                std::vector<float> a(n, 1.0f), b(n, 1.0f);
                b[at] = kBig;
                for (size_t oa = 0; oa < 4; ++oa) {
                    for (size_t ob = 0; ob < 4; ++ob) {
                        const Placed<float> pa(a, 4 * oa), pb(b, 4 * ob);
                        const float got = run_dot(path, pa.get(), pb.get(), int(n));
                        EXPECT_EQ(got, expected_dot(path, a.data(), b.data(), n, pa.get(), pb.get()))
                            << "n " << n << " big at " << at << " offsets " << oa << ", " << ob;
                    }
                }
            }
        }
    });
}

// Worked examples at the last count of the short plan and the first of the
// aligned plan.
TEST(DotProduct, OrderExamplesAtTheShortPlansEnd) {
    static_assert(kArithmeticTuning[PATH_SSE2].DOT_SHORT_MAX == 15, "the examples are worked out for 15 and 16");
    test::X87ControlScope x87(0x027F);
    std::vector<float> ones15(15, 1.0f), b15(15, 1.0f), ones16(16, 1.0f), b16(16, 1.0f);
    b15[0] = kBig;
    b16[0] = kBig;
    const Placed<float> a15(ones15, 0), pb15(b15, 0), a16(ones16, 0), pb16(b16, 0);
    test::for_each_path([&](int path) {
        // Fifteen: the short plan loses the six ones on the even side.
        EXPECT_EQ(run_dot(path, a15.get(), pb15.get(), 15), path == PATH_GENERIC ? 16777230.0f : 16777224.0f);
        // Sixteen, both aligned: four accumulators lose one 1; the x87 sum
        // is exact and rounds 16777231 to even.
        EXPECT_EQ(run_dot(path, a16.get(), pb16.get(), 16), path == PATH_GENERIC ? 16777232.0f : 16777230.0f);
    });
}

// a at 4 and b at 8 past a boundary: the head aligns b after two products;
// exchanged, the other array after three. The generic path is symmetric.
TEST(DotProduct, ExchangingOperandsChangesTheHead) {
    test::X87ControlScope x87(0x027F);
    const size_t n = 40;
    std::vector<float> ones(n, 1.0f), big(n, 1.0f);
    big[1] = kBig;
    test::for_each_path([&](int path) {
        const Placed<float> a(big, 4), b(ones, 8);
        const Placed<float> a2(ones, 4), b2(big, 8);
        const float forward = run_dot(path, a.get(), b.get(), int(n));
        const float exchanged = run_dot(path, b.get(), a.get(), int(n));
        EXPECT_EQ(forward, expected_dot(path, big.data(), ones.data(), n, a.get(), b.get()));
        EXPECT_EQ(exchanged, expected_dot(path, ones.data(), big.data(), n, b.get(), a.get()));
        if (path == PATH_GENERIC) {
            EXPECT_EQ(forward, exchanged);
        }
        // Same products, other alignment: the plan differs from SSE3 on.
        EXPECT_EQ(run_dot(path, a2.get(), b2.get(), int(n)),
                  expected_dot(path, ones.data(), big.data(), n, a2.get(), b2.get()));
    });
}

// Small integers: every partial sum is exact, so every path and plan gives
// the exact value.
TEST(DotProduct, ExactSumsOnEveryPathAndAlignment) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> v(-8, 8);
    test::for_each_path([&](int path) {
        for (size_t n : kCounts) {
            std::vector<float> a(n), b(n);
            long long exact = 0;
            for (size_t k = 0; k < n; ++k) {
                a[k] = float(v(rng));
                b[k] = float(v(rng));
                exact += static_cast<long long>(a[k]) * static_cast<long long>(b[k]);
            }
            for (size_t oa : kByteOffsets) {
                for (size_t ob : kByteOffsets) {
                    const Placed<float> pa(a, oa), pb(b, ob);
                    EXPECT_EQ(run_dot(path, pa.get(), pb.get(), int(n)), float(exact)) << n << " " << oa << " " << ob;
                }
            }
        }
    });
}

TEST(DotProduct, SpecialValues) {
    test::X87ControlScope x87(0x027F);
    const Placed<float> neg_zero({-0.0f}, 0), one({1.0f}, 0);
    const Placed<float> huge({1e30f, 1e30f}, 0), huge_mixed({1e30f, -1e30f}, 0);
    const Placed<float> with_nan({1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f}, 0), ones3({1.0f, 1.0f, 1.0f}, 0);
    test::for_each_path([&](int path) {
        // A product of -0 still gives +0: every sum starts at +0.
        EXPECT_EQ(bits_of(run_dot(path, neg_zero.get(), one.get(), 1)), 0u);
        // Products beyond the float range: each one rounds to infinity on
        // the SIMD paths; the x87 unit keeps them and cancels exactly.
        const float r = run_dot(path, huge.get(), huge_mixed.get(), 2);
        if (path == PATH_GENERIC) {
            EXPECT_EQ(r, 0.0f);
        } else {
            EXPECT_TRUE(std::isnan(r));
        }
        EXPECT_TRUE(std::isnan(run_dot(path, with_nan.get(), ones3.get(), 3)));
    });
}

TEST(DotProduct, ArgumentChecksInOrder) {
    const float a[2] = {1, 2}, b[2] = {3, 4};
    struct Case {
        const float* a;
        const float* b;
        int count;
        bool result;
        Status status;
    };
    const Case cases[] = {
        {nullptr, b, 2, true, STATUS_NULL_POINTER}, {a, nullptr, 2, true, STATUS_NULL_POINTER},
        {a, b, 2, false, STATUS_NULL_POINTER},      {nullptr, b, 0, true, STATUS_NULL_POINTER},
        {a, b, -1, false, STATUS_NULL_POINTER},     {a, b, 0, true, STATUS_BAD_SIZE},
        {a, b, -7, true, STATUS_BAD_SIZE},
    };
    test::for_each_path([&](int path) {
        for (const Case& c : cases) {
            float out = 99.0f;
            EXPECT_EQ(test::table().dot_product[path](c.a, c.b, c.count, c.result ? &out : nullptr), c.status);
            EXPECT_EQ(out, 99.0f);
        }
    });
}

// The last element sits just below a guard page: no plan reads past it.
TEST(DotProduct, ReadsNothingPastTheEnd) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> v(-4, 4);
    test::for_each_path([&](int path) {
        for (size_t n = 1; n <= 80; ++n) {
            std::vector<float> a(n), b(n);
            long long exact = 0;
            for (size_t k = 0; k < n; ++k) {
                a[k] = float(v(rng));
                b[k] = float(v(rng));
                exact += static_cast<long long>(a[k] * b[k]);
            }
            const test::AtGuard<float> ga(a);
            for (size_t ob : {0u, 4u, 8u, 12u}) {
                const Placed<float> pb(b, ob);
                EXPECT_EQ(run_dot(path, ga.get(), pb.get(), int(n)), float(exact));
                EXPECT_EQ(run_dot(path, pb.get(), ga.get(), int(n)), float(exact));
            }
        }
    });
}

TEST(DotProduct, GenericKernelWritesZeroForNoElements) {
    float r = 5.0f;
    const float a = 1.0f;
    generic::dot_product_kernel(&a, &a, 0, &r);
    EXPECT_EQ(r, 0.0f);
}

// ---- The dot products no export calls, per path, against double sums.

using RealComplexKernel = void (*)(const float*, const ComplexFloat*, int, ComplexFloat*);
using ComplexKernel = void (*)(const ComplexFloat*, const ComplexFloat*, int, ComplexFloat*);

struct Reference {
    double re, im, scale;  // scale: sum of the magnitudes, for a tolerance
};

void expect_close(const ComplexFloat& got, const Reference& want, const char* what) {
    const double tol = want.scale * 1e-6 + 1e-30;
    EXPECT_NEAR(got.re, want.re, tol) << what;
    EXPECT_NEAR(got.im, want.im, tol) << what;
}

std::vector<float> mixed_data(std::mt19937& rng, size_t n, bool integers) {
    std::uniform_int_distribution<int> small(-9, 9);
    std::uniform_real_distribution<float> real(-2.0f, 2.0f);
    std::vector<float> v(n);
    for (float& x : v) x = integers ? float(small(rng)) : real(rng);
    return v;
}

template <class Run, class Ref>
void sweep_complex_kernel(Run run, Ref ref, size_t a_floats_per_element) {
    std::mt19937 rng(5);
    for (bool integers : {true, false}) {
        for (size_t n : {1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 12u, 13u, 17u, 24u, 25u, 31u, 40u, 77u}) {
            const std::vector<float> a = mixed_data(rng, n * a_floats_per_element, integers);
            const std::vector<float> b = mixed_data(rng, 2 * n, integers);
            for (size_t oa : {0u, 4u, 8u, 12u, 2u}) {
                for (size_t ob : {0u, 4u, 8u, 12u, 1u}) {
                    const Placed<float> pa(a, oa), pb(b, ob);
                    const Reference want = ref(a, b, n);
                    ComplexFloat got = {-1, -1};
                    run(pa.get(), reinterpret_cast<const ComplexFloat*>(pb.get()), int(n), &got);
                    const std::string what = "n " + std::to_string(n) + " a at " + std::to_string(oa) + " b at " +
                                             std::to_string(ob);
                    if (integers) {
                        EXPECT_EQ(got.re, float(want.re)) << what;
                        EXPECT_EQ(got.im, float(want.im)) << what;
                    } else {
                        expect_close(got, want, what.c_str());
                    }
                }
            }
        }
    }
}

Reference real_complex_reference(const std::vector<float>& a, const std::vector<float>& b, size_t n) {
    Reference r{0, 0, 0};
    for (size_t k = 0; k < n; ++k) {
        r.re += double(a[k]) * b[2 * k];
        r.im += double(a[k]) * b[2 * k + 1];
        r.scale += std::fabs(double(a[k])) * (std::fabs(b[2 * k]) + std::fabs(b[2 * k + 1]));
    }
    return r;
}

// The SSE2 and SSE3 paths only, each with its own blocking.
TEST(DotRealComplexKernel, MatchesDoubleSums) {
    const RealComplexKernel kernels[kPathCount] = {nullptr, sse2::dot_real_complex_kernel, sse3::dot_real_complex_kernel};
    test::for_each_simd_path(kernels, [&](RealComplexKernel kernel) {
        if (kernel == nullptr) return;
        sweep_complex_kernel(
            [&](const float* a, const ComplexFloat* b, int n, ComplexFloat* out) { kernel(a, b, n, out); },
            real_complex_reference, 1);
    });
}

TEST(DotComplexKernel, MatchesDoubleSumsWithoutConjugate) {
    test::for_each_path([&](int path) {
        if (path != PATH_SSE2) return;
        sweep_complex_kernel(
            [](const float* a, const ComplexFloat* b, int n, ComplexFloat* out) {
                sse2::dot_complex_kernel(reinterpret_cast<const ComplexFloat*>(a), b, n, out);
            },
            [](const std::vector<float>& a, const std::vector<float>& b, size_t n) {
                Reference r{0, 0, 0};
                for (size_t k = 0; k < n; ++k) {
                    const double ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
                    r.re += ar * br - ai * bi;
                    r.im += ar * bi + ai * br;
                    r.scale += (std::fabs(ar) + std::fabs(ai)) * (std::fabs(br) + std::fabs(bi));
                }
                return r;
            },
            2);
    });
}

// The real part subtracts once, after both product sums: with
// (2^24 + 0.5i) and (-2^24 + 0.5i) against (1 + i) each, the per-element
// differences 2^24 - 0.5 and -2^24 - 0.5 would both round to +-2^24 and
// cancel to 0; the sums 0 and 1 give the exact -1.
TEST(DotComplexKernel, SubtractsAfterSumming) {
    test::for_each_path([&](int path) {
        if (path != PATH_SSE2) return;
        const Placed<float> a({kBig, 0.5f, -kBig, 0.5f}, 0), b({1.0f, 1.0f, 1.0f, 1.0f}, 0);
        ComplexFloat r;
        sse2::dot_complex_kernel(reinterpret_cast<const ComplexFloat*>(a.get()),
                                 reinterpret_cast<const ComplexFloat*>(b.get()), 2, &r);
        EXPECT_EQ(r.re, -1.0f);
        EXPECT_EQ(r.im, 1.0f);
    });
}

}  // namespace
}  // namespace zel32
