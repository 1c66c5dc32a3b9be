// The FIR vector helpers on every path: move_floats (and the SIMD paths'
// move_bytes_kernel) against memmove for every overlap, and the products of
// packed spectra and complex vectors against scalar references.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fir_support.h"
#include "support/random.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::for_each_simd_path;
using test::kFirKernels;
using test::kFirRoutines;

constexpr unsigned char kCanary = 0xA5;

// A byte buffer whose data starts at a chosen offset from a 64-byte
// boundary, with canaries around it.
struct Bytes {
    // Stepping 64 bytes into raw and rounding down to a 64-byte boundary goes back at most 63
    // bytes, so at least one canary byte lies before data and at least 64 after its n bytes. For
    // example, if raw starts 16 bytes past a boundary, data lands 48 bytes in, plus offset.
    explicit Bytes(size_t n, size_t offset = 0) : raw(n + offset + 128, kCanary), size(n) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(raw.data()) + 64;
        data = reinterpret_cast<unsigned char*>((a & ~uintptr_t(63)) + offset);
    }
    // Owns the storage that data points into. Comparing raw as a whole checks the contents and the
    // canaries on both sides together.
    std::vector<unsigned char> raw;
    unsigned char* data;
    size_t size;
};

// --- move_floats -------------------------------------------------------------

// Both checking helpers: the pointers first (STATUS_NULL_POINTER), then the
// count (STATUS_BAD_SIZE), nothing written on a failure.
TEST(FirHelpers, PointersThenCountAndNothingWritten) {
    // The flags say whether a real array is passed for that argument; false passes null.
    struct Case {
        bool first, second;
        int32_t count;
        Status want;
    };
    // The rows with a null pointer and count 0 fix the order of the checks, since both faults are
    // present and the pointer's status must win. INT32_MIN times 4 wraps to 0 in 32 bits, so a
    // byte size formed before the check could pass for an empty run.
    const Case cases[] = {
        {false, true, 4, STATUS_NULL_POINTER}, {true, false, 4, STATUS_NULL_POINTER},
        {false, false, 0, STATUS_NULL_POINTER}, {false, true, 0, STATUS_NULL_POINTER},
        {true, true, 0, STATUS_BAD_SIZE},       {true, true, -1, STATUS_BAD_SIZE},
        {true, true, INT32_MIN, STATUS_BAD_SIZE},
    };
    for_each_path([&](int path) {
        // The two helpers share a signature, with the second pointer as the destination, so one
        // loop serves both.
        for (auto helper : {kFirRoutines[path].move, kFirRoutines[path].multiply_spectra}) {
            for (const Case& c : cases) {
                // Made afresh for each case, so a stray write shows in the case that caused it.
                float first[4] = {1, 2, 3, 4}, second[4] = {9, 9, 9, 9};
                EXPECT_EQ(helper(c.first ? first : nullptr, c.second ? second : nullptr, c.count), c.want);
                for (float x : second) EXPECT_EQ(x, 9.0f);
            }
        }
    });
}

TEST(MoveFloats, OntoItselfChangesNothing) {
    for_each_path([](int path) {
        // The values 1 to 37 are all different, so a displaced element cannot go unnoticed.
        std::vector<float> v = test::counting_taps(37);
        const std::vector<float> before = v;
        EXPECT_EQ(kFirRoutines[path].move(v.data(), v.data(), 37), STATUS_OK);
        EXPECT_EQ(v, before);
    });
}

// dst = p, src = p + shift floats, for every byte offset of p: the run ends
// up in dst as memmove leaves it, and no other byte changes.
TEST(MoveFloats, EveryOverlapDirectionLengthAndAlignment) {
    const int32_t lengths[] = {3, 10, 17, 64, 1000};
    for_each_path([&](int path) {
        for (int32_t count : lengths) {
            // Besides small shifts of both signs, the list has runs that share a single float
            // (count - 1), runs that just touch (count) and runs with a gap of five floats (count
            // + 5).
            const int32_t shifts[] = {1, -1, 2, -3, 4, -4, 7, -9, 16, -16, count - 1, 1 - count, count, -count,
                                      count + 5, -count - 5};
            // Offsets that are not multiples of 4 put the floats themselves off their natural
            // alignment.
            for (size_t offset = 0; offset < 16; ++offset) {
                for (int32_t shift : shifts) {
                    // Keeps the source inside the buffer when a fixed shift is too large for a
                    // short run. For count 3 the limit is 8 floats, which drops -9, 16 and -16;
                    // for count 10 it is 15, which drops 16 and -16.
                    if (shift == 0 || shift > count + 5 || shift < -count - 5) continue;
                    SCOPED_TRACE(testing::Message() << "count " << count << " offset " << offset << " shift " << shift);
                    // The destination starts count + 5 floats in and the source may start as many
                    // floats to either side, so the source ends at float 3 * count + 10 at the
                    // latest. For count 3 that is float 19 of 24.
                    const size_t span = 4 * size_t(3 * count + 15);
                    Bytes buffer(span, offset);
                    // 7 is odd, so the pattern repeats only after 256 bytes and a run copied from
                    // a nearby wrong place differs.
                    for (size_t i = 0; i < span; ++i) buffer.data[i] = static_cast<unsigned char>(i * 7 + 3);
                    unsigned char* p = buffer.data + 4 * size_t(count + 5);
                    // The reference is a second copy of the whole buffer, canaries included. It
                    // lives at another address, so the destination is found again by its distance
                    // from the start of raw.
                    std::vector<unsigned char> want = buffer.raw;
                    unsigned char* want_p = want.data() + (p - buffer.raw.data());
                    std::memmove(want_p, want_p + 4 * shift, 4 * size_t(count));
                    ASSERT_EQ(kFirRoutines[path].move(reinterpret_cast<const float*>(p + 4 * shift),
                                                      reinterpret_cast<float*>(p), count),
                              STATUS_OK);
                    // One comparison covers the moved run, the bytes around it and the canaries.
                    ASSERT_EQ(buffer.raw, want);
                }
            }
        }
    });
}

// The SIMD kernel byte by byte: every length up to 160 and a few longer
// ones, byte shifts of either sign, every destination alignment, so both
// forms meet each of their source-load choices and tails.
TEST(MoveBytesKernel, EveryLengthShiftAndAlignmentAgainstMemmove) {
    // The short lengths are taken without gaps so that each possible tail length follows several
    // numbers of full blocks; the long ones lie around 256 and well beyond.
    std::vector<size_t> lengths;
    for (size_t n = 1; n <= 160; ++n) lengths.push_back(n);
    for (size_t n : {255, 256, 257, 1000, 4099}) lengths.push_back(n);
    for_each_simd_path([&](int path) {
        for (size_t n : lengths) {
            for (size_t offset = 0; offset < 16; ++offset) {
                // Long runs step by 7 to keep the test quick: -40, -33, and so on through -5 and 2
                // to 37.
                for (int shift = -40; shift <= 40; shift += (n > 200 ? 7 : 1)) {
                    if (shift == 0) continue;
                    // The destination starts at byte 45 and the source between bytes 5 and 85, so
                    // the source ends at most at n + 85 and stays within the n + 100 patterned
                    // bytes.
                    Bytes buffer(n + 100, offset);
                    for (size_t i = 0; i < n + 100; ++i) buffer.data[i] = static_cast<unsigned char>(i * 13 + 1);
                    unsigned char* dst = buffer.data + 45;
                    std::vector<unsigned char> want = buffer.raw;
                    unsigned char* want_dst = want.data() + (dst - buffer.raw.data());
                    std::memmove(want_dst, want_dst + shift, n);
                    // A positive shift puts the source above the destination, where an overlapping
                    // copy has to run upwards; a negative one needs it to run downwards, or source
                    // bytes would be overwritten before they are read.
                    kFirKernels[path].move_bytes(dst + shift, dst, n);
                    ASSERT_EQ(buffer.raw, want) << "length " << n << " offset " << offset << " shift " << shift;
                }
            }
        }
    });
}

// Apart, both directions of the address order.
TEST(MoveBytesKernel, SeparateRuns) {
    for_each_simd_path([](int path) {
        for (size_t n : {1, 31, 64, 100, 1000}) {
            // The offsets 3 and 8 give the two runs different alignments. Which block has the
            // lower address is up to the heap, so the move is made from a to b and then back,
            // which meets both orders.
            Bytes a(n, 3), b(n, 8);
            for (size_t i = 0; i < n; ++i) a.data[i] = static_cast<unsigned char>(i + 1);
            kFirKernels[path].move_bytes(a.data, b.data, n);
            EXPECT_EQ(std::memcmp(a.data, b.data, n), 0);
            // New contents for the way back. After the first move the two runs are equal, and a
            // second move that did nothing would pass.
            for (size_t i = 0; i < n; ++i) b.data[i] = static_cast<unsigned char>(3 * i);
            kFirKernels[path].move_bytes(b.data, a.data, n);
            EXPECT_EQ(std::memcmp(a.data, b.data, n), 0);
        }
    });
}

// --- Complex products --------------------------------------------------------

// The SIMD paths' value of a b: each product rounded, then their difference
// or sum (test code computes in single-precision SSE arithmetic).
ComplexFloat product_float(ComplexFloat a, ComplexFloat b) {
    // Storing the four products in float variables rounds each one before the sums, which the bit
    // comparisons rely on. As an example, (1 + 2i)(3 + 4i) has rr 3, ii 8, ri 4 and ir 6, giving
    // -5 + 10i.
    const float rr = a.re * b.re, ii = a.im * b.im, ri = a.re * b.im, ir = a.im * b.re;
    return {rr - ii, ri + ir};
}

// The same order of roundings in double precision.
ComplexDouble product_double(ComplexDouble a, ComplexDouble b) {
    const double rr = a.re * b.re, ii = a.im * b.im, ri = a.re * b.im, ir = a.im * b.re;
    return {rr - ii, ri + ir};
}

template <typename T>
bool same_bits_of(const T* a, const T* b, size_t n) {
    // Comparing bytes tells -0 from +0, which == would take as equal. It suits these types because
    // they are plain pairs of numbers with no padding between them.
    return std::memcmp(a, b, n * sizeof(T)) == 0;
}

// Where the operands sit, in elements of 4 bytes past a 16-byte boundary
// (0 and 2: 8-byte aligned elements on and off the boundary; 1: 4-byte).
constexpr size_t kPlacements[] = {0, 1, 2};
// 1 to 8 cover every remainder modulo 4 and 8, and with it each tail a vector loop of those widths
// can leave; the large counts let the main loop run many times.
const int32_t kCounts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 100, 1001};

TEST(ComplexKernels, NothingWrittenForCountsBelowOne) {
    for_each_simd_path([](int path) {
        // INT32_MIN is there because a kernel that subtracts from the count before testing it
        // would wrap round to a large positive number.
        for (int32_t n : {0, -1, INT32_MIN}) {
            ComplexFloat a[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, b[4] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}};
            ComplexFloat out[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
            // The in-place form writes its second operand, so b is the array to watch here, and
            // out for the copying form.
            kFirKernels[path].complex(a, b, n);
            kFirKernels[path].complex_copy(a, b, out, n);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(b[k].re, 9.0f);
                EXPECT_EQ(out[k].im, 7.0f);
            }
            // Null on the SSE2 path, whose float kernels have been checked by this point.
            if (kFirKernels[path].complex_double == nullptr) continue;
            ComplexDouble da[2] = {{1, 2}, {3, 4}}, db[2] = {{9, 9}, {9, 9}}, dout[2] = {{7, 7}, {7, 7}};
            kFirKernels[path].complex_double(da, db, n);
            kFirKernels[path].complex_double_copy(da, db, dout, n);
            EXPECT_EQ(db[1].im, 9.0);
            EXPECT_EQ(dout[1].re, 7.0);
        }
    });
}

// In place and out of place (apart, onto a, onto b), every placement of
// each operand: bit for bit the scalar products, and nothing past n.
TEST(ComplexKernels, FloatFormsAgainstScalarProducts) {
    for_each_simd_path([](int path) {
        for (int32_t n : kCounts) {
            const size_t floats = 2 * size_t(n);
            const std::vector<float> va = test::uniform_values(floats, 11 + uint32_t(n), -2.0f, 2.0f),
                                     vb = test::uniform_values(floats, 77, -2.0f, 2.0f);
            // square holds b * b for the last call below, where both operands are the same array.
            std::vector<ComplexFloat> want(static_cast<size_t>(n)), square(static_cast<size_t>(n));
            for (size_t k = 0; k < size_t(n); ++k) {
                const ComplexFloat a = {va[2 * k], va[2 * k + 1]}, b = {vb[2 * k], vb[2 * k + 1]};
                want[k] = product_float(a, b);
                square[k] = product_float(b, b);
            }
            for (size_t pa : kPlacements) {
                for (size_t pb : kPlacements) {
                    SCOPED_TRACE(testing::Message() << "n " << n << " placements " << pa << " " << pb);
                    // Placements count floats, so the byte offsets are 0, 4 and 8. Taking the
                    // output's from (pa + pb) % 3 pairs each output placement with every placement
                    // of a and of b in nine rounds instead of 27.
                    Bytes a(4 * floats, 4 * pa), b(4 * floats, 4 * pb), out(4 * floats, 4 * ((pa + pb) % 3));
                    std::memcpy(a.data, va.data(), 4 * floats);
                    std::memcpy(b.data, vb.data(), 4 * floats);
                    const auto* ca = reinterpret_cast<const ComplexFloat*>(a.data);
                    auto* cb = reinterpret_cast<ComplexFloat*>(b.data);
                    auto* co = reinterpret_cast<ComplexFloat*>(out.data);
                    const std::vector<unsigned char> a_before = a.raw;

                    // This call comes first, while both operands hold their original values, and
                    // must leave a and its canaries untouched.
                    kFirKernels[path].complex_copy(ca, cb, co, n);
                    EXPECT_TRUE(same_bits_of(co, want.data(), size_t(n)));
                    EXPECT_EQ(out.data[4 * floats], kCanary);
                    EXPECT_EQ(a.raw, a_before);

                    // Overwrites b with the products, so b has to be loaded again before each
                    // later call that needs it.
                    kFirKernels[path].complex(ca, cb, n);
                    EXPECT_TRUE(same_bits_of(cb, want.data(), size_t(n)));
                    EXPECT_EQ(b.data[4 * floats], kCanary);

                    std::memcpy(b.data, vb.data(), 4 * floats);
                    // The output is the second operand itself: each element must be read in full
                    // before its product is stored.
                    kFirKernels[path].complex_copy(ca, cb, cb, n);
                    EXPECT_TRUE(same_bits_of(cb, want.data(), size_t(n)));
                    std::memcpy(b.data, vb.data(), 4 * floats);
                    // Here the output replaces a, which is why this is the last call that reads a.
                    // The cast is allowed because the bytes behind ca belong to a writable buffer.
                    kFirKernels[path].complex_copy(ca, cb, const_cast<ComplexFloat*>(ca), n);
                    EXPECT_TRUE(same_bits_of(ca, want.data(), size_t(n)));

                    std::memcpy(b.data, vb.data(), 4 * floats);
                    // Source and destination are one array, so every element is squared in place.
                    // A kernel that stored the real part before using it for the imaginary part
                    // would fail here.
                    kFirKernels[path].complex(cb, cb, n);
                    EXPECT_TRUE(same_bits_of(cb, square.data(), size_t(n)));
                }
            }
        }
    });
}

TEST(ComplexKernels, DoubleFormsAgainstScalarProducts) {
    for_each_simd_path([](int path) {
        if (kFirKernels[path].complex_double == nullptr) {
            // Makes sure that a missing kernel is accepted on the SSE2 path and nowhere else. The
            // return leaves the lambda, so the other paths still run.
            EXPECT_EQ(path, PATH_SSE2) << "the double kernels start with SSE3";
            return;
        }
        for (int32_t n : {1, 2, 3, 4, 5, 8, 9, 64, 101}) {
            const size_t doubles = 2 * size_t(n);
            // One generator fills va and then vb, so the two differ, and its seed depends on n, so
            // every run of the test sees the same values.
            std::mt19937 gen(5 + uint32_t(n));
            const std::vector<double> va = test::uniform_values(gen, doubles, -3.0, 3.0),
                                      vb = test::uniform_values(gen, doubles, -3.0, 3.0);
            std::vector<ComplexDouble> want(static_cast<size_t>(n));
            for (size_t k = 0; k < size_t(n); ++k) {
                want[k] = product_double({va[2 * k], va[2 * k + 1]}, {vb[2 * k], vb[2 * k + 1]});
            }
            // 0: on a 16-byte boundary, 8: off it.
            for (size_t pa : {0, 8}) {
                // With two positions for each of a, b and the output, all eight combinations are
                // run.
                for (size_t pb : {0, 8}) {
                    for (size_t po : {0, 8}) {
                        SCOPED_TRACE(testing::Message() << "n " << n << " placements " << pa << " " << pb << " " << po);
                        Bytes a(8 * doubles, pa), b(8 * doubles, pb), out(8 * doubles, po);
                        std::memcpy(a.data, va.data(), 8 * doubles);
                        std::memcpy(b.data, vb.data(), 8 * doubles);
                        const auto* ca = reinterpret_cast<const ComplexDouble*>(a.data);
                        auto* cb = reinterpret_cast<ComplexDouble*>(b.data);
                        auto* co = reinterpret_cast<ComplexDouble*>(out.data);
                        // The copying form goes first because the in-place form that follows
                        // destroys b.
                        kFirKernels[path].complex_double_copy(ca, cb, co, n);
                        EXPECT_TRUE(same_bits_of(co, want.data(), size_t(n)));
                        EXPECT_EQ(out.data[8 * doubles], kCanary);
                        kFirKernels[path].complex_double(ca, cb, n);
                        EXPECT_TRUE(same_bits_of(cb, want.data(), size_t(n)));
                        EXPECT_EQ(b.data[8 * doubles], kCanary);
                        // Restores b after the in-place call, so that the copying form can be
                        // tried with its output on its second operand.
                        std::memcpy(b.data, vb.data(), 8 * doubles);
                        kFirKernels[path].complex_double_copy(ca, cb, cb, n);
                        EXPECT_TRUE(same_bits_of(cb, want.data(), size_t(n)));
                    }
                }
            }
        }
    });
}

// --- multiply_packed_spectra -------------------------------------------------

// n = 1 and 2: real elements only; 3: X[0] and one bin from element 1; 4:
// X[0], X[1] and one bin. Small integers: every path exact. Element n stays.
TEST(MultiplyPackedSpectra, RealAndComplexElementsOfShortSpectra) {
    // The arrays have four elements whatever n is. Those past n are filled with values that would
    // change if they were multiplied.
    struct Case {
        int32_t n;
        float h[4], x[4], want[4];
    };
    // In the first row with n 3, element 0 gives 3 * 5 = 15 and the bin is (1 + 2i)(4 - i) = 6 +
    // 7i. The second such row has i times i, which gives -1 + 0i and so shows the sign of the real
    // part. In the row with n 4 the same bin moves up by one element, behind the two real products
    // 15 and 14.
    const Case cases[] = {
        {1, {3, 8, 8, 8}, {5, 6, 6, 6}, {15, 6, 6, 6}},
        {2, {3, 2, 8, 8}, {5, 7, 6, 6}, {15, 14, 6, 6}},
        {3, {3, 1, 2, 8}, {5, 4, -1, 6}, {15, 6, 7, 6}},
        {3, {1, 0, 1, 8}, {2, 0, 1, 6}, {2, -1, 0, 6}},
        {4, {3, 2, 1, 2}, {5, 7, 4, -1}, {15, 14, 6, 7}},
    };
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "n " << c.n);
            // The spectrum is multiplied in place, so a copy is worked on and the table stays as
            // it is.
            float x[4];
            std::memcpy(x, c.x, sizeof x);
            ASSERT_EQ(kFirRoutines[path].multiply_spectra(c.h, x, c.n), STATUS_OK);
            // Runs to 4 rather than to n, which also checks the elements that must stay.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(x[i], c.want[i]) << "element " << i;
        }
    });
}

// Longer spectra of both parities and placements: the SIMD paths bit for
// bit the scalar single-precision products; the generic path, which rounds
// each result once from x87 precision, within one rounding of the exact one.
TEST(MultiplyPackedSpectra, AgainstReferencesAtEveryParity) {
    for_each_path([](int path) {
        for (int32_t n : {5, 6, 9, 10, 11, 12, 17, 18, 256, 1023, 1024}) {
            for (size_t place : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " placement " << place);
                const std::vector<float> h = test::uniform_values(size_t(n), 3, -2.0f, 2.0f),
                                         x0 = test::uniform_values(size_t(n), 4, -2.0f, 2.0f);
                // The spectrum being written is the one that is displaced; h is read from wherever
                // its vector lies.
                Bytes xb(4 * size_t(n), 4 * place);
                float* x = reinterpret_cast<float*>(xb.data);
                std::memcpy(x, x0.data(), 4 * size_t(n));
                ASSERT_EQ(kFirRoutines[path].multiply_spectra(h.data(), x, n), STATUS_OK);
                EXPECT_EQ(xb.data[4 * size_t(n)], kCanary);
                // The number of leading real elements, which leaves an even number for the bins: n
                // 10 has 2 and then four bins, n 11 has 1 and then five.
                const size_t first = (n % 2 == 0) ? 2 : 1;
                // Exact equality holds on the generic path too: the product of two 24-bit
                // significands needs at most 48 bits, so a wider register holds it exactly and it
                // is rounded once, as in a float multiplication.
                for (size_t i = 0; i < first; ++i) EXPECT_EQ(x[i], h[i] * x0[i]);
                for (size_t i = first; i < size_t(n); i += 2) {
                    const ComplexFloat a = {h[i], h[i + 1]}, b = {x0[i], x0[i + 1]};
                    if (path != PATH_GENERIC) {
                        const ComplexFloat w = product_float(a, b);
                        ASSERT_EQ(test::bits_of(x[i]), test::bits_of(w.re)) << "bin at " << i;
                        ASSERT_EQ(test::bits_of(x[i + 1]), test::bits_of(w.im)) << "bin at " << i;
                        continue;
                    }
                    // The products are exact in double, so the reference's own error is negligible
                    // beside the tolerance.
                    const double re = double(a.re) * b.re - double(a.im) * b.im;
                    const double im = double(a.re) * b.im + double(a.im) * b.re;
                    // Scaled by the sizes of the products and not by the result, which can be near
                    // zero when they cancel. For a = b = 1 + i the real part is 0, while the four
                    // products add up to 4 and allow 4 * 2^-23, about 4.8e-7.
                    const double tolerance = (std::fabs(double(a.re) * b.re) + std::fabs(double(a.im) * b.im) +
                                              std::fabs(double(a.re) * b.im) + std::fabs(double(a.im) * b.re)) *
                                             std::ldexp(1.0, -23);
                    ASSERT_NEAR(x[i], re, tolerance) << "bin at " << i;
                    ASSERT_NEAR(x[i + 1], im, tolerance) << "bin at " << i;
                }
            }
        }
    });
}

}  // namespace
}  // namespace zel32
