// The complex FIR kernels of the SIMD paths (no export reaches them), each
// path's copy called directly, against complex convolutions in double over
// layouts this test builds: the expanded tap table, the two-half tap bank and
// the window-step table. Sources end at a guard page, so a read past the
// last sample faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fir/complex/complex_fir.h"
#include "support/paths.h"
#include "support/random.h"
#include "vector/elementwise_check.h"

namespace zel32 {
namespace {

using test::kAtEnd;
using test::Slot;

using BlockKernel = void (*)(const float*, const ComplexFloat*, ComplexFloat*, int, int);
const BlockKernel kBlock[kPathCount] = {nullptr,
                                        sse2::fir_complex_block_kernel,
                                        sse3::fir_complex_block_kernel,
                                        ssse3::fir_complex_block_kernel,
                                        sse41::fir_complex_block_kernel,
                                        avx::fir_complex_block_kernel};

using PolyphaseKernel = int32_t (*)(const float*, const ComplexFloat*, ComplexFloat*, int, const int32_t*, int, int,
                                    int, int);
const PolyphaseKernel kPolyphase[kPathCount] = {nullptr,
                                                sse2::fir_complex_polyphase_kernel,
                                                sse3::fir_complex_polyphase_kernel,
                                                ssse3::fir_complex_polyphase_kernel,
                                                sse41::fir_complex_polyphase_kernel,
                                                avx::fir_complex_polyphase_kernel};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Complex = std::vector<ComplexFloat>;

Complex random_complex(std::mt19937& rng, size_t n) { return test::uniform_complex(rng, n, -1.0f, 1.0f); }

std::vector<float> as_floats(const Complex& v) {
    std::vector<float> out;
    for (const ComplexFloat& c : v) {
        out.push_back(c.re);
        out.push_back(c.im);
    }
    return out;
}

// A sum of complex products in double, with the size of the terms that
// bounds its single-precision rounding.
struct Expected {
    double re = 0, im = 0, magnitude = 0;
    void add(ComplexFloat h, ComplexFloat x) {
        re += double(h.re) * x.re - double(h.im) * x.im;
        im += double(h.re) * x.im + double(h.im) * x.re;
        magnitude += (std::fabs(double(h.re)) + std::fabs(double(h.im))) *
                     (std::fabs(double(x.re)) + std::fabs(double(x.im)));
    }
};

// Each product and each addition of n terms rounds once in single precision.
void expect_close(const ComplexFloat& got, const Expected& want, int terms, const std::string& where) {
    const double bound = 2.0 * (terms + 2) * std::ldexp(1.0, -24) * want.magnitude + 1e-30;
    EXPECT_NEAR(got.re, want.re, bound) << where;
    EXPECT_NEAR(got.im, want.im, bound) << where;
}

// A destination between painted margins, to see stray stores.
struct Destination {
    Slot slot;
    explicit Destination(size_t outputs) : slot(outputs * 8 + 16) {}
    ComplexFloat* place(size_t outputs, size_t offset) {
        return reinterpret_cast<ComplexFloat*>(slot.place(2 * outputs, offset));
    }
    ComplexFloat at(size_t m) const { return {slot.get(2 * m), slot.get(2 * m + 1)}; }
};

// The bits of run(source) for a copy of src at each 4-byte alignment class
// (0, 4, 8 and 12 bytes past a 16-byte boundary), in that order.
template <typename Run>
std::vector<std::vector<uint32_t>> at_each_source_alignment(const Complex& src, Run&& run) {
    Slot slot(src.size() * 8 + 16);
    std::vector<std::vector<uint32_t>> out;
    for (size_t offset : {0, 4, 8, 12}) {
        const ComplexFloat* s = reinterpret_cast<const ComplexFloat*>(slot.place(2 * src.size(), offset));
        slot.fill(as_floats(src));
        out.push_back(test::bit_patterns(run(s)));
    }
    return out;
}

// ---- the block kernel -----------------------------------------------------

// One record of eight floats per tap, tap 0 first: (re x4, -im, im, -im, im).
std::vector<float> expanded_table(const Complex& taps) {
    std::vector<float> t;
    for (const ComplexFloat& c : taps) {
        for (int i = 0; i < 4; ++i) t.push_back(c.re);
        for (int i = 0; i < 2; ++i) {
            t.push_back(-c.im);
            t.push_back(c.im);
        }
    }
    return t;
}

// y[n] = sum over k of c_k * src[n + T - 1 - k].
Expected block_expected(const Complex& taps, const Complex& src, size_t n) {
    Expected e;
    const size_t T = taps.size();
    for (size_t k = 0; k < T; ++k) e.add(taps[k], src[n + T - 1 - k]);
    return e;
}

// A table and a source that both end at a guard page: the source's
// alignment follows from its length (count + T - 1 samples of 8 bytes).
struct BlockCase {
    Complex taps, src;
    Slot table_slot, src_slot;
    const float* table;
    const ComplexFloat* source;
    BlockCase(std::mt19937& rng, int T, int count)
        : taps(random_complex(rng, size_t(T))),
          src(random_complex(rng, size_t(count + T - 1))),
          table_slot(size_t(T) * 32),
          src_slot(src.size() * 8) {
        const std::vector<float> t = expanded_table(taps);
        table = table_slot.place(t.size(), kAtEnd);
        table_slot.fill(t);
        source = reinterpret_cast<const ComplexFloat*>(src_slot.place(2 * src.size(), kAtEnd));
        src_slot.fill(as_floats(src));
    }
};

// Every tap-count blocking (one to four taps, groups of four with each
// remainder), every count around the pass widths, each destination
// alignment class: the values of a naive convolution, nothing written
// outside, nothing read past the source or the table.
TEST(ComplexBlockKernel, MatchesConvolutionForEveryBlockingAndDestination) {
    std::mt19937 rng(17);
    const int tap_counts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 31};
    const size_t dst_offsets[] = {0, 4, 8, 12};
    for (int T : tap_counts) {
        for (int count = 0; count <= 33; count += (count < 19 ? 1 : 14)) {
            BlockCase c(rng, T, count);
            Destination dst{size_t(count)};
            test::for_each_simd_path([&](int path) {
                for (size_t offset : dst_offsets) {
                    const std::string where = "T " + std::to_string(T) + " count " + std::to_string(count) +
                                              " dst offset " + std::to_string(offset);
                    ComplexFloat* d = dst.place(size_t(count), offset);
                    kBlock[path](c.table, c.source, d, count, T);
                    for (int n = 0; n < count; ++n) {
                        expect_close(dst.at(size_t(n)), block_expected(c.taps, c.src, size_t(n)), T, where);
                    }
                    EXPECT_TRUE(dst.slot.untouched_outside()) << where;
                }
            });
        }
    }
}

// The source's alignment decides only how samples are loaded, and a
// destination that is not 8-byte aligned only how outputs are stored: the
// values stay the same bit for bit. Up to four taps the output computed
// alone at a destination 8 bytes past a 16-byte boundary adds in the same
// order as the passes, so that destination gives the same bits too.
TEST(ComplexBlockKernel, SourceAlignmentAndUnalignedDestinationLeaveValuesAlone) {
    std::mt19937 rng(23);
    for (int T : {1, 2, 3, 4, 5, 7, 8, 9, 14}) {
        const int count = 21;
        const Complex taps = random_complex(rng, size_t(T)), src = random_complex(rng, size_t(count + T - 1));
        Slot table_slot{size_t(T) * 32};
        const std::vector<float> t = expanded_table(taps);
        const float* table = table_slot.place(t.size(), 0);
        table_slot.fill(t);
        Destination dst{size_t(count)};
        test::for_each_simd_path([&](int path) {
            std::vector<uint32_t> first;
            for (size_t dst_offset : {0, 4, 8, 12}) {
                if (dst_offset == 8 && T > 4) continue;
                const auto got = at_each_source_alignment(src, [&](const ComplexFloat* s) {
                    kBlock[path](table, s, dst.place(size_t(count), dst_offset), count, T);
                    return dst.slot.read(2 * size_t(count));
                });
                if (first.empty()) first = got[0];
                for (size_t a = 0; a < got.size(); ++a) {
                    EXPECT_EQ(got[a], first) << "T " << T << " src offset " << 4 * a << " dst offset " << dst_offset;
                }
            }
        });
    }
}

// With the destination 8 bytes past a 16-byte boundary the first output is
// computed alone, oldest sample first, each tap's pair of products added
// before it joins the sums; with count 1 that output is all that is written.
TEST(ComplexBlockKernel, FirstOutputAloneAtAnOddDestination) {
    std::mt19937 rng(5);
    for (int T : {1, 2, 4, 5, 9, 12}) {
        BlockCase c(rng, T, 1);
        float re = 0.0f, im = 0.0f;
        for (int k = T - 1; k >= 0; --k) {
            const ComplexFloat x = c.src[size_t(T - 1 - k)];
            const float a = c.taps[size_t(k)].re, b = -c.taps[size_t(k)].im;
            re = re + (a * x.re + b * x.im);
            im = im + (a * x.im - b * x.re);
        }
        Destination dst(1);
        test::for_each_simd_path([&](int path) {
            ComplexFloat* d = dst.place(1, 8);
            kBlock[path](c.table, c.source, d, 1, T);
            EXPECT_EQ(dst.at(0).re, re) << "T " << T;
            EXPECT_EQ(dst.at(0).im, im) << "T " << T;
            EXPECT_TRUE(dst.slot.untouched_outside()) << "T " << T;
        });
    }
}

// ---- the polyphase kernel -------------------------------------------------

// The bank for U and rows of L taps: two halves of 4U rows of S slots,
// tap i as (re, -im) in the first half and (im, re) in the second, a zero
// filler slot for odd L. Rows the kernel must not read (rows 1 to 3 of each
// half in the single-row form) hold NaN. The bank ends at a guard page, and
// its length is a multiple of 16 bytes, so it starts 16-byte aligned.
struct Bank {
    int up, taps, slots;
    std::vector<float> floats;
    Slot slot;
    const float* data = nullptr;
    Bank(int U, const std::vector<Complex>& rows)
        : up(U),
          taps(int(rows[0].size())),
          slots((taps + 1) / 2 * 2),
          floats(size_t(16 * U * slots), kNaN),
          slot(floats.size() * 4) {
        const size_t row = 2 * size_t(slots), half = 4 * size_t(U) * row;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t i = 0; i < size_t(slots); ++i) {
                const ComplexFloat h = i < size_t(taps) ? rows[r][i] : ComplexFloat{0.0f, 0.0f};
                float* first = &floats[r * row + 2 * i];
                float* second = first + half;
                first[0] = h.re;
                first[1] = i < size_t(taps) ? -h.im : 0.0f;
                second[0] = h.im;
                second[1] = h.re;
            }
        }
        data = slot.place(floats.size(), kAtEnd);
        slot.fill(floats);
    }
};

// Where output m's window starts, in samples from the base of the first
// cycle, by the step table's rules; and the position a call of count
// outputs hands back, in samples from the base.
struct Walk {
    std::vector<int64_t> windows;
    int64_t next = 0;
};

Walk walk(const std::vector<int32_t>& t, int U, int count) {
    Walk w;
    if (U == 1) {
        for (int m = 0; m < count; ++m) w.windows.push_back((t[0] + int64_t(m) * t[1]) / 8);
        w.next = int64_t(count) * t[1] / 8;
        return w;
    }
    int64_t base = 0, window = 0;
    const int cycle = 4 * U;
    for (int m = 0; m < count; ++m) {
        const int j = m % cycle;
        if (j == 0 && m > 0) base = window + t[size_t(cycle)] / 8;
        window = j == 0 ? base + t[0] / 8 : window + t[size_t(j)] / 8;
        w.windows.push_back(window);
    }
    w.next = count == 0 ? 0 : count % cycle == 0 ? window + t[size_t(cycle)] / 8 : window;
    return w;
}

// The samples the windows of a call read, from the lowest to the highest,
// in samples from the base of the first cycle.
struct Span {
    int64_t lowest = 0, samples = 0;
};

Span span_of(const Walk& w, int L) {
    Span s;
    int64_t highest = -1;
    for (size_t m = 0; m < w.windows.size(); ++m) {
        s.lowest = m == 0 ? w.windows[m] : std::min(s.lowest, w.windows[m]);
        highest = std::max(highest, w.windows[m] + L - 1);
    }
    s.samples = w.windows.empty() ? 0 : highest - s.lowest + 1;
    return s;
}

// A polyphase call: bank, steps and a source that covers exactly the
// windows the call reads, its last sample just below a guard page; the
// source's first sample is the lowest any window reads.
struct PolyphaseCase {
    Bank bank;
    std::vector<int32_t> steps;
    int count;
    Walk path_of_windows;
    Span span;
    int start;
    Complex src;
    Slot steps_slot, src_slot;
    const int32_t* step_data;
    ComplexFloat* source;

    PolyphaseCase(std::mt19937& rng, int U, const std::vector<Complex>& rows, std::vector<int32_t> t, int n)
        : bank(U, rows),
          steps(std::move(t)),
          count(n),
          path_of_windows(walk(steps, U, n)),
          span(span_of(path_of_windows, bank.taps)),
          start(int(-span.lowest)),
          src(random_complex(rng, size_t(span.samples))),
          steps_slot(steps.size() * 4),
          src_slot(src.size() * 8) {
        step_data = reinterpret_cast<const int32_t*>(steps_slot.place(steps.size(), kAtEnd));
        std::memcpy(steps_slot.data(), steps.data(), steps.size() * 4);
        source = reinterpret_cast<ComplexFloat*>(src_slot.place(2 * src.size(), kAtEnd));
        src_slot.fill(as_floats(src));
    }

    Expected expected(const std::vector<Complex>& rows, int m) const {
        const Complex& h = rows[rows.size() == 1 ? 0 : size_t(m) % rows.size()];
        const int64_t w = start + path_of_windows.windows[size_t(m)];
        Expected e;
        for (size_t i = 0; i < h.size(); ++i) e.add(h[i], src[size_t(w) + i]);
        return e;
    }

    int32_t run(int path, ComplexFloat* dst) const {
        return kPolyphase[path](bank.data, source, dst, count, step_data, bank.up, start, bank.taps, bank.slots);
    }
};

std::vector<Complex> random_rows(std::mt19937& rng, int rows, int L) {
    std::vector<Complex> out;
    for (int r = 0; r < rows; ++r) out.push_back(random_complex(rng, size_t(L)));
    return out;
}

int rows_of(int U) { return U == 1 ? 1 : 4 * U; }

// Steps of whole samples in [lowest, highest], 8 bytes each.
std::vector<int32_t> random_steps(std::mt19937& rng, int entries, int lowest, int highest) {
    std::uniform_int_distribution<int> d(lowest, highest);
    std::vector<int32_t> t(static_cast<size_t>(entries));
    for (int32_t& s : t) s = 8 * d(rng);
    return t;
}

// Windows that move forward, stay or step back, rows for each output of a
// cycle, every tap-count stepping (eight, two, the last one alone), counts
// of part of a cycle, one cycle and several, at each destination alignment:
// the values of the sums over the windows and the position handed back.
TEST(ComplexPolyphaseKernel, MatchesSumsOverItsWindows) {
    std::mt19937 rng(41);
    const int tap_counts[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 15, 16, 17, 19};
    for (int U : {1, 2, 3}) {
        const int cycle = 4 * U;
        for (int L : tap_counts) {
            for (int count : {0, 2, cycle - 2, cycle, cycle + 2, 3 * cycle}) {
                const std::vector<Complex> rows = random_rows(rng, rows_of(U), L);
                std::vector<int32_t> t = random_steps(rng, U == 1 ? 2 : cycle + 1, -2, 4);
                const PolyphaseCase c(rng, U, rows, t, count);
                Destination dst{size_t(count)};
                test::for_each_simd_path([&](int path) {
                    for (size_t offset : {0, 4, 8, 12}) {
                        const std::string where = "U " + std::to_string(U) + " L " + std::to_string(L) + " count " +
                                                  std::to_string(count) + " dst offset " + std::to_string(offset);
                        ComplexFloat* d = dst.place(size_t(count), offset);
                        EXPECT_EQ(c.run(path, d), c.start + c.path_of_windows.next) << where;
                        for (int m = 0; m < count; ++m) expect_close(dst.at(size_t(m)), c.expected(rows, m), L, where);
                        EXPECT_TRUE(dst.slot.untouched_outside()) << where;
                    }
                });
            }
        }
    }
}

// Windows are read sample by sample in 8-byte moves: where the source lies
// changes nothing.
TEST(ComplexPolyphaseKernel, SourceAlignmentLeavesValuesAlone) {
    std::mt19937 rng(31);
    for (int U : {1, 2}) {
        for (int L : {3, 8, 11}) {
            const int count = 4 * U + 2;
            const PolyphaseCase c(rng, U, random_rows(rng, rows_of(U), L),
                                  random_steps(rng, U == 1 ? 2 : 4 * U + 1, -1, 3), count);
            Destination dst{size_t(count)};
            test::for_each_simd_path([&](int path) {
                const auto got = at_each_source_alignment(c.src, [&](const ComplexFloat* s) {
                    kPolyphase[path](c.bank.data, s, dst.place(size_t(count), 4), count, c.step_data, U, c.start, L,
                                     c.bank.slots);
                    return dst.slot.read(2 * size_t(count));
                });
                for (size_t a = 1; a < got.size(); ++a) EXPECT_EQ(got[a], got[0]) << "U " << U << " L " << L;
            });
        }
    }
}

// Count 0 writes nothing and hands back start, whatever the steps.
TEST(ComplexPolyphaseKernel, CountZeroReturnsStart) {
    std::mt19937 rng(3);
    for (int U : {1, 2}) {
        const Bank bank(U, random_rows(rng, rows_of(U), 3));
        const std::vector<int32_t> t = random_steps(rng, U == 1 ? 2 : 4 * U + 1, 1, 3);
        const Complex src = random_complex(rng, 4);
        Destination dst(0);
        test::for_each_simd_path([&](int path) {
            for (int start : {0, 3, -2}) {
                ComplexFloat* d = dst.place(0, 8);
                EXPECT_EQ(kPolyphase[path](bank.data, src.data(), d, 0, t.data(), U, start, 3, 4), start);
                EXPECT_TRUE(dst.slot.untouched_outside());
            }
        });
    }
}

// The single-row form with steps[1] = 8D decimates by D: y[m] = sum of
// h_i x[start + steps[0]/8 + mD + i], and the call hands back start + count D.
TEST(ComplexPolyphaseKernel, SingleRowDecimates) {
    std::mt19937 rng(8);
    for (int D : {1, 2, 3, 5}) {
        for (int L : {1, 2, 7, 8, 9, 16, 17}) {
            for (int count : {2, 10}) {
                const std::vector<Complex> rows = random_rows(rng, 1, L);
                const int lead = 2;
                const Complex x = random_complex(rng, size_t(lead + (count - 1) * D + L));
                const Bank bank(1, rows);
                const std::vector<int32_t> t = {8 * lead, 8 * D};
                test::for_each_simd_path([&](int path) {
                    for (int start : {0, 1}) {
                        const std::string where = "D " + std::to_string(D) + " L " + std::to_string(L);
                        Complex out{Complex(size_t(count))};
                        const ComplexFloat* src = x.data() - start;
                        EXPECT_EQ(kPolyphase[path](bank.data, src, out.data(), count, t.data(), 1, start, L,
                                                   bank.slots),
                                  start + count * D)
                            << where;
                        for (int m = 0; m < count; ++m) {
                            Expected e;
                            for (int i = 0; i < L; ++i) e.add(rows[0][size_t(i)], x[size_t(lead + m * D + i)]);
                            expect_close(out[size_t(m)], e, L, where);
                        }
                    }
                });
            }
        }
    }
}

// A rational resampler by U/D built as tap rows and steps from one complex
// filter of U L taps on the fine grid (input p at fine position U p, output
// m at D m, y[m] = sum over k of h[k] x_up[D m - k]): one cycle of 4U
// outputs consumes 4D inputs and hands back the next cycle's base, and a
// call continued from there gives the same outputs as one longer call;
// both agree with the upsample-filter-downsample sum in double.
TEST(ComplexPolyphaseKernel, CyclesContinueFromTheReturnedBase) {
    std::mt19937 rng(12);
    for (int U : {2, 3, 4}) {
        for (int D : {1, 2, 3, 5}) {
            for (int L : {1, 3, 4, 9}) {
                const int cycle = 4 * U, K = U * L, history = L - 1;
                const Complex h = random_complex(rng, size_t(K));
                std::vector<Complex> rows(static_cast<size_t>(cycle), Complex(static_cast<size_t>(L)));
                std::vector<int32_t> t(static_cast<size_t>(cycle + 1));
                for (int j = 0; j < cycle; ++j) {
                    const int newest = D * j / U, phase = D * j - U * newest;
                    for (int i = 0; i < L; ++i) rows[size_t(j)][size_t(i)] = h[size_t(phase + U * (L - 1 - i))];
                    t[size_t(j)] = 8 * (j == 0 ? 1 - L : newest - D * (j - 1) / U);
                }
                t[size_t(cycle)] = 8 * (4 * D - D * (cycle - 1) / U + L - 1);
                const Bank bank(U, rows);
                const int cycles = 3;
                const Complex x = random_complex(rng, size_t(history + 4 * D * cycles));
                test::for_each_simd_path([&](int path) {
                    const std::string where =
                        "U " + std::to_string(U) + " D " + std::to_string(D) + " L " + std::to_string(L);
                    Complex whole(static_cast<size_t>(cycle * cycles)), parts = whole;
                    EXPECT_EQ(kPolyphase[path](bank.data, x.data(), whole.data(), cycle * cycles, t.data(), U,
                                               history, L, bank.slots),
                              history + 4 * D * cycles)
                        << where;
                    int position = history;
                    for (int k = 0; k < cycles; ++k) {
                        const int next = kPolyphase[path](bank.data, x.data(), parts.data() + k * cycle, cycle,
                                                          t.data(), U, position, L, bank.slots);
                        EXPECT_EQ(next, position + 4 * D) << where;
                        position = next;
                    }
                    EXPECT_EQ(test::bit_patterns(as_floats(parts)), test::bit_patterns(as_floats(whole))) << where;
                    for (int m = 0; m < cycle * cycles; ++m) {
                        Expected e;
                        for (int k = 0; k < K; ++k) {
                            const int fine = D * m - k;
                            if (fine % U == 0 && fine / U >= -history) {
                                e.add(h[size_t(k)], x[size_t(history + fine / U)]);
                            }
                        }
                        expect_close(whole[size_t(m)], e, L, where);
                    }
                });
            }
        }
    }
}

// An odd number of taps ends with the last tap alone in both forms: the
// filler slot and the sample just behind each window are never read. The
// windows are D = L + 1 samples apart with a NaN in each gap, and the last
// window ends at a guard page.
TEST(ComplexPolyphaseKernel, OddTapCountReadsNothingBehindTheWindow) {
    std::mt19937 rng(77);
    for (int U : {1, 2, 3}) {
        for (int L : {1, 3, 5, 7, 9, 11, 17}) {
            const int D = L + 1, cycle = 4 * U;
            for (int count : {2, cycle, 2 * cycle + 2}) {
                const std::vector<Complex> rows = random_rows(rng, rows_of(U), L);
                std::vector<int32_t> t(U == 1 ? 2 : static_cast<size_t>(cycle + 1), 8 * D);
                t[0] = 0;
                const PolyphaseCase c(rng, U, rows, t, count);
                ASSERT_EQ(c.src.size(), size_t((count - 1) * D + L));
                for (int m = 0; m + 1 < count; ++m) {
                    const size_t gap = size_t(m * D + L);
                    c.source[gap] = {kNaN, kNaN};
                }
                Destination dst{size_t(count)};
                test::for_each_simd_path([&](int path) {
                    const std::string where = "U " + std::to_string(U) + " L " + std::to_string(L) + " count " +
                                              std::to_string(count);
                    ComplexFloat* d = dst.place(size_t(count), 0);
                    EXPECT_EQ(c.run(path, d), c.start + c.path_of_windows.next) << where;
                    for (int m = 0; m < count; ++m) {
                        ASSERT_TRUE(std::isfinite(dst.at(size_t(m)).re) && std::isfinite(dst.at(size_t(m)).im))
                            << where << " output " << m;
                        expect_close(dst.at(size_t(m)), c.expected(rows, m), L, where);
                    }
                });
            }
        }
    }
}

}  // namespace
}  // namespace zel32
