// The multirate creators of every path, both bank layouts: the worked
// examples exact, the bank and phase table of many argument sets against a
// direct evaluation of the resampler, the sizes against the loops that
// define them, the 64-bit limits, allocation failures and the delay line.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fir_support.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::kFirRoutines;

// Tap count, up and down factor, then the two phases. The braces in the tests follow this order,
// while the builders take each phase straight after its factor. The phases of the computed cases
// stay below their factors.
struct Args {
    int32_t T, U, D, up, down;
};

// Picks the path's builder for the layout and reorders the arguments to its signature. The caller
// gets the record, or null together with a status.
FirState* build(int path, FirBankLayout layout, const Args& a, const float* taps, const float* delay, Status* status) {
    const test::FirBuilder builder = layout == FirBankLayout::padded ? kFirRoutines[path].padded : kFirRoutines[path].indexed;
    return builder(taps, a.T, a.U, a.up, a.D, a.down, delay, status, FIR_ID_MULTIRATE);
}

// A record built for a test and released with it.
struct Built {
    Built(int path, FirBankLayout layout, const Args& a, const std::vector<float>& taps, const float* delay = nullptr)
        : state(build(path, layout, a, taps.data(), delay, &status)) {}
    // Runs also when a failed ASSERT leaves the test body early, so a test needs no release of its
    // own.
    ~Built() { test::release(state); }
    // A copy would hold the same record, and the two destructors would release it twice.
    Built(const Built&) = delete;
    Built& operator=(const Built&) = delete;
    // Must stay declared before state. Members are initialised in declaration order, and the
    // builder writes its result here while state is being initialised; declared after it, this
    // start value would overwrite that result. The odd number shows a builder that never sets the
    // status.
    Status status = -12345;
    FirState* state;
};

const char* name_of(FirBankLayout layout) { return layout == FirBankLayout::padded ? "padded" : "indexed"; }

// --- The worked examples -------------------------------------------------------

// Taps h0..h4 = 1..5; a quad or list names taps by index, -1 for 0.
float tap(int index) { return index < 0 ? 0.0f : float(index + 1); }

TEST(MultirateExamples, FiveTapsUpTwoDownThree) {
    const std::vector<float> h = test::counting_taps(5);
    const Args a = {5, 2, 3, 0, 0};
    // Rows are successive staged positions and columns the four outputs of a group. Output 0 needs
    // h4, h2 and h0 at positions 1, 2 and 3, so they fill rows 0 to 2 of column 0. Output 1 starts
    // two positions later with h3, and zeros pad the rest so that all four lanes can share one
    // start.
    const int quads[7][4] = {{4, -1, -1, -1}, {2, -1, -1, -1}, {0, 3, -1, -1}, {-1, 1, 4, -1},
                             {-1, -1, 2, -1}, {-1, -1, 0, 3},  {-1, -1, -1, 1}};
    // The same taps without the padding: one list per lane, oldest sample first, filled with zeros
    // at the end to L = 3. The lanes then start at different positions, which is why the indexed
    // table has an entry for each.
    const int lists[4][3] = {{4, 2, 0}, {3, 1, -1}, {4, 2, 0}, {3, 1, -1}};
    for_each_path([&](int path) {
        Built padded(path, FirBankLayout::padded, a, h);
        ASSERT_EQ(padded.status, STATUS_OK);
        const FirState& p = *padded.state;
        EXPECT_EQ(p.mode, FIR_MODE_PADDED_BANK);
        // L = ceil(5 / 2) = 3. A row has 5 + 3 * 3 = 14 places, already a multiple of U, so a
        // group gets 14 / 2 = 7 taps per lane.
        EXPECT_EQ(p.delay_length, 3);
        EXPECT_EQ(p.taps_per_group, 7);
        // One cycle of 4D = 12 inputs exceeds the 7 taps, giving 13. Outputs grow from 2 to 8, the
        // first multiple of 4U, in three steps of 3 inputs each: 13 + 9 = 22.
        EXPECT_EQ(p.staged_inputs, 22);
        EXPECT_EQ(p.staged_outputs, 8);
        // Padded entries are steps, not positions: group 0 starts at 1, group 1 at 1 + 6 = 7, and
        // 7 + 5 = 12 = 4D ends the cycle.
        EXPECT_EQ(std::vector<int32_t>(p.phase_table, p.phase_table + 3), (std::vector<int32_t>{1, 6, 5}));
        // Both groups expect the same quads: four outputs move 4D = 12 fine steps, a multiple of U
        // = 2, so the same taps meet the samples again.
        for (int k = 0; k < 2; ++k) {
            for (int n = 0; n < 7; ++n) {
                for (int j = 0; j < 4; ++j) EXPECT_EQ(p.tap_bank[4 * (7 * k + n) + j], tap(quads[n][j]));
            }
        }
        // Areas are rounded up to 16 bytes: five taps take 20 and become 32, the bank is exactly 2
        // * 7 * 4 floats = 224, and the three table entries take 12 and become 16.
        EXPECT_EQ(reinterpret_cast<char*>(p.tap_bank) - reinterpret_cast<char*>(p.taps), 32);
        EXPECT_EQ(reinterpret_cast<char*>(p.phase_table) - reinterpret_cast<char*>(p.tap_bank), 224);
        EXPECT_EQ(reinterpret_cast<char*>(p.delay) - reinterpret_cast<char*>(p.phase_table), 16);

        Built indexed(path, FirBankLayout::indexed, a, h);
        ASSERT_EQ(indexed.status, STATUS_OK);
        const FirState& x = *indexed.state;
        EXPECT_EQ(x.mode, FIR_MODE_INDEXED_RESAMPLE);
        EXPECT_EQ(x.staged_inputs, 22);
        EXPECT_EQ(x.staged_outputs, 8);
        // Indexed entries are the start positions of the eight outputs within a cycle. The ninth
        // is the advance to the next cycle, 4D = 12, not another start.
        EXPECT_EQ(std::vector<int32_t>(x.phase_table, x.phase_table + 9),
                  (std::vector<int32_t>{1, 3, 4, 6, 7, 9, 10, 12, 12}));
        const bool lane_major = test::fir_tuning(path).FIR_LANE_MAJOR_INDEXED_BANK;
        for (int k = 0; k < 2; ++k) {
            for (int j = 0; j < 4; ++j) {
                for (int c = 0; c < 3; ++c) {
                    // Lane-major keeps a lane's taps together, the other order interleaves the
                    // four lanes tap by tap. Group 1, lane 2, tap 1 is element 6 * 3 + 1 = 19 in
                    // the first and 4 * 4 + 2 = 18 in the second.
                    const int at = lane_major ? (4 * k + j) * 3 + c : 4 * (k * 3 + c) + j;
                    EXPECT_EQ(x.tap_bank[at], tap(lists[j][c])) << "group " << k << " lane " << j << " tap " << c;
                }
            }
        }
        if (lane_major) {
            // Two groups of four lanes with three taps use 24 elements. The check runs on to 56,
            // the element count of the padded bank for these arguments.
            for (int at = 24; at < 4 * 14; ++at) EXPECT_EQ(x.tap_bank[at], 0.0f) << "bank element " << at;
        }
        EXPECT_EQ(reinterpret_cast<char*>(x.delay) - reinterpret_cast<char*>(x.phase_table), 48);
        // Both delay areas: 4 (L + s + 1) = 104 bytes, rounded up to 112.
        EXPECT_EQ(4 * (x.delay_length + x.staged_inputs + 1), 104);
    });
}

TEST(MultirateExamples, FiveTapsDownThree) {
    const std::vector<float> h = test::counting_taps(5);
    const Args a = {5, 1, 3, 0, 0};
    for_each_path([&](int path) {
        Built indexed(path, FirBankLayout::indexed, a, h);
        ASSERT_EQ(indexed.status, STATUS_OK);
        const FirState& x = *indexed.state;
        // An up factor of 1 gives the decimating mode instead of the resampling one.
        EXPECT_EQ(x.mode, FIR_MODE_INDEXED_DECIMATE);
        // Neighbouring outputs start D = 3 inputs apart. The last entry is the cycle's advance of
        // 12; the next cycle's first start is that plus entry 0, which is 13.
        EXPECT_EQ(std::vector<int32_t>(x.phase_table, x.phase_table + 5), (std::vector<int32_t>{1, 4, 7, 10, 12}));
        EXPECT_EQ(x.staged_inputs, 19);
        EXPECT_EQ(x.staged_outputs, 4);
        // Every lane's list is the whole reversed tap set, in either order
        // of the bank (one group: lane-major and interleaved differ).
        const bool lane_major = test::fir_tuning(path).FIR_LANE_MAJOR_INDEXED_BANK;
        for (int j = 0; j < 4; ++j) {
            for (int c = 0; c < 5; ++c) EXPECT_EQ(x.tap_bank[lane_major ? 5 * j + c : 4 * c + j], tap(4 - c));
        }

        Built padded(path, FirBankLayout::padded, a, h);
        ASSERT_EQ(padded.status, STATUS_OK);
        const FirState& p = *padded.state;
        EXPECT_EQ(p.taps_per_group, 14);
        // Here 14 taps per group exceed one cycle of 12 inputs, so a second is added: 24 + 1 = 25,
        // then two steps of 3 to bring the outputs from 2 to 4. The indexed layout compares with L
        // = 5, stops at 12 and needs only 19.
        EXPECT_EQ(p.staged_inputs, 31);
        EXPECT_EQ(p.staged_outputs, 4);
        EXPECT_EQ(std::vector<int32_t>(p.phase_table, p.phase_table + 2), (std::vector<int32_t>{1, 11}));
    });
}

TEST(MultirateExamples, FiveTapsUpThreeDownTwoWithPhases) {
    const std::vector<float> h = test::counting_taps(5);
    for_each_path([&](int path) {
        Built padded(path, FirBankLayout::padded, {5, 3, 2, 1, 1}, h);
        ASSERT_EQ(padded.status, STATUS_OK);
        const FirState& p = *padded.state;
        EXPECT_EQ(p.delay_length, 2);
        EXPECT_EQ(p.taps_per_group, 4);
        EXPECT_EQ(p.staged_inputs, 15);
        EXPECT_EQ(p.staged_outputs, 12);
        EXPECT_EQ(p.up_phase, 1);
        EXPECT_EQ(p.down_phase, 1);
        // With equal phases output 0 meets h3 at position 1 and h0 at position 2. The groups start
        // at 1, 4 and 6, and the last step of 2 reaches 4D = 8.
        EXPECT_EQ(std::vector<int32_t>(p.phase_table, p.phase_table + 4), (std::vector<int32_t>{1, 3, 2, 2}));
    });
}

// Lanes 2 and 3 meet no tap: their entries repeat the lane before and their
// taps are 0. With up phase 3 the first output uses the oldest delay sample.
TEST(MultirateExamples, TwoTapsUpFourLanesWithoutTaps) {
    const std::vector<float> h = test::counting_taps(2);
    for_each_path([&](int path) {
        Built x(path, FirBankLayout::indexed, {2, 4, 1, 0, 0}, h);
        ASSERT_EQ(x.status, STATUS_OK);
        EXPECT_EQ(std::vector<int32_t>(x.state->phase_table, x.state->phase_table + 17),
                  (std::vector<int32_t>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4}));
        const bool lane_major = test::fir_tuning(path).FIR_LANE_MAJOR_INDEXED_BANK;
        for (int k = 0; k < 4; ++k) {
            for (int j = 2; j < 4; ++j) {
                // L is 1 here, so both bank orders come to the same index.
                EXPECT_EQ(x.state->tap_bank[lane_major ? 4 * k + j : 4 * k + j], 0.0f);
            }
        }
        Built late(path, FirBankLayout::indexed, {2, 4, 1, 3, 0}, h);
        ASSERT_EQ(late.status, STATUS_OK);
        // Output 0 needs U p + 3 = -k, which only k = 1 solves, with p = -1. Staged position p + L
        // is then 0.
        EXPECT_EQ(late.state->phase_table[0], 0);
    });
}

// --- The bank and table against the resampler -----------------------------

// y[m] = sum of h[k] x[p] over U p + up = down + D m - k, with x[p] at
// staged position p + L; and the same outputs from the record's bank and
// phase table as the filters read them, for the first two cycles. Taps and
// samples are small integers, so both sums are exact.
void expect_record_computes_the_resampler(int path, FirBankLayout layout, const Args& a) {
    // Seeded from the arguments, so a failing case draws the same taps and samples when run again.
    std::mt19937 gen(uint32_t(a.T * 131 + a.U * 17 + a.D * 7 + a.up * 3 + a.down));
    std::uniform_int_distribution<int> small(-8, 8);
    std::vector<float> h(size_t(a.T));
    for (float& v : h) v = float(small(gen));
    Built built(path, layout, a, h);
    ASSERT_EQ(built.status, STATUS_OK);
    const FirState& s = *built.state;
    const int64_t L = s.delay_length, U = a.U, D = a.D;
    // The four lanes of a group span 3D fine steps beyond the T taps. Rounding that up to a
    // multiple of U gives a row that splits into U parts of E taps.
    const int64_t R = (a.T + 3 * D + U - 1) / U * U, E = R / U;
    const size_t staged = size_t(L + 8 * D + 2 * R + 64);
    std::vector<float> xs(staged);
    for (float& v : xs) v = float(small(gen));

    // Evaluates one output straight from the definition, without bank or table: for each tap it
    // solves for the input and skips those that fall between samples.
    const auto reference = [&](int64_t m) {
        double y = 0;
        for (int64_t k = 0; k < a.T; ++k) {
            const int64_t fine = a.down + D * m - k - a.up;
            // Also right for negative values, since the remainder is 0 exactly for multiples of U.
            // The division below is then exact, so its rounding towards zero plays no part.
            if (fine % U != 0) continue;
            const int64_t r = fine / U + L;
            EXPECT_GE(r, 0) << "an output needs an input older than the delay line";
            // The expectation above does not stop the loop, so this test keeps a negative position
            // from being used as an index.
            if (r >= 0) y += double(h[size_t(k)]) * xs[size_t(r)];
        }
        return y;
    };
    const auto at = [&](int64_t r) {
        EXPECT_TRUE(r >= 0 && r < int64_t(staged)) << "staged position " << r;
        return double(xs[size_t(r)]);
    };
    // A cycle is U groups of four outputs and consumes 4D inputs. The second one shows that the
    // same bank and table serve again from the advanced position.
    for (int64_t cycle = 0; cycle < 2; ++cycle) {
        int64_t start = 4 * D * cycle;
        for (int64_t k = 0; k < U; ++k) {
            for (int64_t j = 0; j < 4; ++j) {
                const int64_t m = 4 * (cycle * U + k) + j;
                double y = 0;
                if (layout == FirBankLayout::padded) {
                    // All four lanes read from the group's one start, the running position plus
                    // this group's step.
                    const int64_t first = start + s.phase_table[k];
                    for (int64_t n = 0; n < E; ++n) y += double(s.tap_bank[4 * (k * E + n) + j]) * at(first + n);
                } else {
                    // These entries are absolute within the cycle, so nothing is carried over from
                    // group to group.
                    const int64_t first = 4 * D * cycle + s.phase_table[4 * k + j];
                    const bool lane_major = test::fir_tuning(path).FIR_LANE_MAJOR_INDEXED_BANK;
                    for (int64_t c = 0; c < L; ++c) {
                        const int64_t i = lane_major ? (4 * k + j) * L + c : 4 * (k * L + c) + j;
                        y += double(s.tap_bank[i]) * at(first + c);
                    }
                }
                // A failure returns from this helper only; the caller has to ask for it.
                ASSERT_EQ(y, reference(m)) << "output " << m;
            }
            // The step is added only after all four lanes have used it, so the next group's entry
            // counts from this group's start.
            if (layout == FirBankLayout::padded) start += s.phase_table[k];
        }
        // The last entry brings the running position to the next cycle's 4D.
        if (layout == FirBankLayout::padded) {
            EXPECT_EQ(start + s.phase_table[U], 4 * D * (cycle + 1));
        }
    }
    if (layout == FirBankLayout::indexed) {
        // The advance that a filter adds to its input position after a whole cycle.
        EXPECT_EQ(s.phase_table[4 * U], 4 * D);
    }
}

TEST(MultirateRecords, BanksAndTablesComputeTheResampler) {
    // Chosen for the corners: phases at 0 and at their largest value, fewer taps than the up
    // factor, U = 1, D = 1, and large factors such as 147 and 160.
    std::vector<Args> cases = {{5, 2, 3, 0, 0}, {5, 1, 3, 0, 2}, {5, 3, 2, 1, 1}, {2, 4, 1, 0, 0}, {2, 4, 1, 3, 0},
                               {1, 1, 2, 0, 1}, {1, 7, 1, 6, 0}, {64, 3, 5, 2, 4}, {33, 147, 160, 100, 159},
                               {200, 4, 1, 1, 0}, {7, 1, 2, 0, 1}, {6, 1, 2, 1, 0}, {9, 2, 7, 1, 6}};
    std::mt19937 gen(2024);
    for (int i = 0; i < 60; ++i) {
        const int32_t U = 1 + int32_t(gen() % 9), D = 1 + int32_t(gen() % 9);
        if (U == 1 && D == 1) continue;
        // Values in braces are evaluated from left to right, so the fixed seed yields the same
        // list on each run. The remainders keep each phase below its factor.
        cases.push_back({1 + int32_t(gen() % 60), U, D, int32_t(gen() % uint32_t(U)), int32_t(gen() % uint32_t(D))});
    }
    for_each_path([&](int path) {
        for (const Args& a : cases) {
            for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
                SCOPED_TRACE(testing::Message() << name_of(layout) << " T " << a.T << " U " << a.U << " up " << a.up
                                                << " D " << a.D << " down " << a.down);
                expect_record_computes_the_resampler(path, layout, a);
                // Leaves the lambda for this path, so one wrong record does not repeat its failure
                // for the remaining cases.
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    });
}

// --- Header, areas and the delay line ----------------------------------------

TEST(MultirateRecords, HeaderAreasAndReversedTaps) {
    const std::vector<float> h = test::counting_taps(13);
    for_each_path([&](int path) {
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            SCOPED_TRACE(name_of(layout));
            const Args a = {13, 3, 4, 2, 1};
            Built b(path, layout, a, h);
            ASSERT_EQ(b.status, STATUS_OK);
            const FirState& s = *b.state;
            // The expected distances come from the size arithmetic itself, which ties the record's
            // pointers to the layout that the size tests check.
            const FirMultirateLayout z = fir_multirate_layout(layout, 13, 3, 4);
            EXPECT_EQ(s.id, FIR_ID_MULTIRATE);
            EXPECT_EQ(s.tap_count, 13);
            EXPECT_EQ(s.up_factor, 3);
            EXPECT_EQ(s.down_factor, 4);
            EXPECT_EQ(s.up_phase, 2);
            EXPECT_EQ(s.down_phase, 1);
            EXPECT_EQ(s.fft_spec, nullptr);
            EXPECT_EQ(s.taps_spectrum, nullptr);
            EXPECT_EQ(s.fft_length, -1);
            EXPECT_EQ(s.delay_offset, 0);
            EXPECT_EQ(s.owns_memory, 1);
            EXPECT_EQ(s.delay_length, 5);
            // The indexed record leaves this field 0; its lanes hold delay_length taps each.
            EXPECT_EQ(s.taps_per_group, layout == FirBankLayout::padded ? z.taps_per_group : 0);
            const char* base = reinterpret_cast<const char*>(&s);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 32, 0u);
            EXPECT_EQ(reinterpret_cast<const char*>(s.taps) - base, int64_t(sizeof(FirState)));
            EXPECT_EQ(reinterpret_cast<const char*>(s.tap_bank) - reinterpret_cast<const char*>(s.taps), z.taps);
            EXPECT_EQ(reinterpret_cast<const char*>(s.phase_table) - reinterpret_cast<const char*>(s.tap_bank), z.bank);
            EXPECT_EQ(reinterpret_cast<const char*>(s.delay) - reinterpret_cast<const char*>(s.phase_table), z.table);
            // Stored last tap first, so that taps and samples, oldest first, can be walked in the
            // same direction.
            for (int k = 0; k < 13; ++k) EXPECT_EQ(s.taps[k], h[size_t(12 - k)]);
        }
    });
}

TEST(MultirateRecords, DelayLineReversedOrZeros) {
    const std::vector<float> h = test::counting_taps(10);
    const std::vector<float> line = {-1, -2, -3, -4};  // newest first: L = ceil(10/3) = 4
    for_each_path([&](int path) {
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            SCOPED_TRACE(name_of(layout));
            const Args a = {10, 3, 2, 0, 1};
            {
                // Declared before the record, so the record is released while the hooks are still
                // in place.
                test::LoggedAllocations hooks;
                test::alloc_log().fail = false;
                Built zeros(path, layout, a, h);
                ASSERT_EQ(zeros.status, STATUS_OK);
                const int32_t n = zeros.state->delay_length + zeros.state->staged_inputs + 1;
                // Compared as bits, because a negative zero would pass a float comparison with 0.
                for (int32_t i = 0; i < n; ++i) EXPECT_EQ(test::bits_of(zeros.state->delay[i]), 0u) << i;
            }
            Built given(path, layout, a, h, line.data());
            ASSERT_EQ(given.status, STATUS_OK);
            ASSERT_EQ(given.state->delay_length, 4);
            // The caller's line is newest first and the record's oldest first, so delay[0] is -4
            // and delay[3] is -1.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(given.state->delay[k], line[size_t(3 - k)]);
            const int32_t n = given.state->delay_length + given.state->staged_inputs + 1;
            for (int32_t i = 4; i < n; ++i) EXPECT_EQ(given.state->delay[i], 0.0f);
        }
    });
}

// Tap bits pass unchanged, signalling NaNs and negative zeros included.
TEST(MultirateRecords, TapBitsAreCopiedNotComputed) {
    const std::vector<float> h = {test::float_of(0x7F800001u), test::float_of(0x80000000u), 2.5f};
    const std::vector<float> line = {test::float_of(0xFF800123u)};
    for_each_path([&](int path) {
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            Built b(path, layout, {3, 4, 1, 0, 0}, h, line.data());
            ASSERT_EQ(b.status, STATUS_OK);
            // Bits again: a NaN equals nothing, itself included, and arithmetic on a signalling
            // NaN would turn it quiet. h[0] is the last of the three reversed taps.
            EXPECT_EQ(test::bits_of(b.state->taps[2]), 0x7F800001u);
            EXPECT_EQ(test::bits_of(b.state->taps[1]), 0x80000000u);
            EXPECT_EQ(test::bits_of(b.state->delay[0]), 0xFF800123u);
            bool seen = false;
            // 4 U L = 16 elements, the used part of the indexed bank and the first half of the
            // padded one, where E = 2. h[0] belongs to output 0, so it lies in the first group of
            // both.
            for (int64_t i = 0; i < 4 * b.state->up_factor * b.state->delay_length; ++i) {
                seen = seen || test::bits_of(b.state->tap_bank[i]) == 0x7F800001u;
            }
            EXPECT_TRUE(seen) << name_of(layout);
        }
    });
}

// --- Sizes -------------------------------------------------------------------

struct LoopSizes {
    // Delay length, row length, taps per group, staged inputs and staged outputs, in the order
    // they are compared below.
    int64_t L, R, E, s, g;
};

// The sizes as the creators' steps define them: one at a time.
LoopSizes sizes_by_loops(FirBankLayout layout, int64_t T, int64_t U, int64_t D) {
    LoopSizes z;
    z.L = (T + U - 1) / U;
    z.R = T + 3 * D;
    while (z.R % U != 0) ++z.R;
    z.E = z.R / U;
    // What one lane reads from its start: the padded row part with its zeros, or the L taps alone.
    const int64_t above = layout == FirBankLayout::padded ? z.E : z.L;
    int64_t s0 = 0;
    // At least one cycle is staged, and a count equal to the reach is not enough. For T = 5, U =
    // 1, D = 3 padded, 12 does not exceed 14 and 24 does.
    do {
        s0 += 4 * D;
    } while (s0 <= above);
    z.s = s0 + 1;
    z.g = U * ((z.L + D - 1) / D);
    // U outputs cost D inputs, so both grow together. The count starts as a multiple of U, hence
    // at most three rounds reach a multiple of 4U.
    while (z.g % (4 * U) != 0) {
        z.g += U;
        z.s += D;
    }
    return z;
}

TEST(MultirateSizes, ArithmeticEqualsTheLoops) {
    std::vector<Args> cases;
    for (int32_t T = 1; T <= 40; ++T) {
        for (int32_t U = 1; U <= 9; ++U) {
            for (int32_t D = 1; D <= 9; ++D) {
                if (U != 1 || D != 1) cases.push_back({T, U, D, 0, 0});
            }
        }
    }
    // Large values where the loops stay short.
    for (int32_t T : {INT32_MAX, INT32_MAX - 1, 1 << 30, 999999937}) {
        for (int32_t U : {1, 2, 3, 7, 1 << 16, 65521}) {
            // A cycle adds at least 2^26 inputs, so even the longest reach takes a few dozen
            // rounds, and rounding the row takes fewer than U. Sums such as T + 3D already exceed
            // 32 bits here.
            for (int32_t D : {1 << 24, 1 << 28, 536870909, INT32_MAX}) cases.push_back({T, U, D, 0, 0});
        }
    }
    for (const Args& a : cases) {
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            const FirMultirateLayout z = fir_multirate_layout(layout, a.T, a.U, a.D);
            const LoopSizes w = sizes_by_loops(layout, a.T, a.U, a.D);
            SCOPED_TRACE(testing::Message() << name_of(layout) << " T " << a.T << " U " << a.U << " D " << a.D);
            ASSERT_EQ(z.delay_length, w.L);
            ASSERT_EQ(z.row_length, w.R);
            ASSERT_EQ(z.taps_per_group, w.E);
            ASSERT_EQ(z.staged_inputs, w.s);
            ASSERT_EQ(z.staged_outputs, w.g);
            // The temporary table takes four ints per row place for the padded layout and eight
            // for the indexed one.
            ASSERT_EQ(z.temp_ints, (layout == FirBankLayout::padded ? 4 : 8) * w.R);
        }
    }
}

// Rate factors and tap counts whose block or temporary table would not fit
// the allocator's int32 size: refused before anything is requested.
TEST(MultirateSizes, HugeArgumentsAreRefusedWithoutAllocating) {
    // Each set has a row of at least 2^27 places. At four ints a place the temporary table alone
    // needs 2^31 bytes, one more than an int32 holds.
    const Args huge[] = {
        {INT32_MAX, 2, 1, 0, 0}, {1, INT32_MAX, 1, 5, 0}, {1, 1, INT32_MAX, 0, 7}, {INT32_MAX, INT32_MAX, INT32_MAX, 0, 0},
        {1 << 27, 1, 2, 0, 0},   {1, 1 << 27, 3, 0, 2},   {3, 2, 1 << 27, 1, 0},
    };
    // Far fewer taps than most of these sets claim, so the refusal must come before any tap is
    // read.
    const std::vector<float> h(4, 1.0f);
    for_each_path([&](int path) {
        for (const Args& a : huge) {
            for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
                SCOPED_TRACE(testing::Message() << name_of(layout) << " T " << a.T << " U " << a.U << " D " << a.D);
                EXPECT_FALSE(fir_multirate_layout(layout, a.T, a.U, a.D).fits);
                test::LoggedAllocations hooks;
                Status status = -12345;
                EXPECT_EQ(build(path, layout, a, h.data(), nullptr, &status), nullptr);
                EXPECT_EQ(status, STATUS_NO_MEMORY);
                EXPECT_EQ(test::alloc_log().malloc_calls, 0);
            }
        }
    });
}

// At the edge: the largest bank whose block fits is accepted by the size
// arithmetic, one row more is not.
TEST(MultirateSizes, BlockLimitIsTheAllocatorsInt32) {
    for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
        // The search keeps lo at a count that fits and hi at one that does not, and ends when they
        // are neighbours.
        int32_t lo = 1, hi = INT32_MAX;  // tap counts with U = 1, D = 1 << 20
        while (lo + 1 < hi) {
            // Halving the distance avoids the sum lo + hi, which would overflow int32.
            const int32_t mid = lo + (hi - lo) / 2;
            (fir_multirate_layout(layout, mid, 1, 1 << 20).fits ? lo : hi) = mid;
        }
        const FirMultirateLayout last = fir_multirate_layout(layout, lo, 1, 1 << 20);
        const FirMultirateLayout next = fir_multirate_layout(layout, hi, 1, 1 << 20);
        EXPECT_LE(last.block, FIR_MAX_BLOCK_BYTES);
        EXPECT_LE(4 * last.temp_ints, FIR_MAX_BLOCK_BYTES);
        // Either the block or the temporary table may be the one that passes the limit first.
        EXPECT_TRUE(next.block > FIR_MAX_BLOCK_BYTES || 4 * next.temp_ints > FIR_MAX_BLOCK_BYTES);
    }
}

// --- Allocation failures -----------------------------------------------------

TEST(MultirateRecords, EitherAllocationFailingReleasesBoth) {
    const std::vector<float> h = test::counting_taps(9);
    for_each_path([&](int path) {
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            for (int fail : {1, 2}) {
                SCOPED_TRACE(testing::Message() << name_of(layout) << " failing allocation " << fail);
                test::LoggedAllocations hooks;
                // Selects which request fails, the first or the second. Two requests are expected
                // in both cases, so a failed first does not prevent the second, and the one that
                // succeeded must be given back.
                test::alloc_log().fail_call = fail;
                Status status = -12345;
                EXPECT_EQ(build(path, layout, {9, 2, 3, 1, 2}, h.data(), nullptr, &status), nullptr);
                EXPECT_EQ(status, STATUS_NO_MEMORY);
                EXPECT_EQ(test::alloc_log().malloc_calls, 2) << "both blocks are requested";
                EXPECT_EQ(test::live_blocks(), 0);
            }
            test::LoggedAllocations hooks;
            Built ok(path, layout, {9, 2, 3, 1, 2}, h);
            ASSERT_EQ(ok.status, STATUS_OK);
            // The temporary table (the second request) is released at once.
            const FirMultirateLayout z = fir_multirate_layout(layout, 9, 2, 3);
            // For 9 taps, up 2, down 3 the row is 18, so the table has 72 ints (288 bytes) padded
            // and 144 ints (576 bytes) indexed, plus the aligned allocator's slack.
            EXPECT_EQ(test::alloc_log().last_size, size_t(4 * z.temp_ints) + kAlignedSlack);
            // The block still live is the record, which is released at the end of the scope.
            EXPECT_EQ(test::live_blocks(), 1);
        }
    });
}

TEST(AllocateInts, SizesOutsideTheAllocatorGiveNull) {
    test::LoggedAllocations hooks;
    EXPECT_EQ(allocate_ints(0), nullptr);
    EXPECT_EQ(allocate_ints(-3), nullptr);
    // The first count whose bytes no longer fit: 536870912 * 4 = 2^31. The one below it would
    // still pass as an int32 size.
    EXPECT_EQ(allocate_ints(INT32_MAX / 4 + 1), nullptr);
    EXPECT_EQ(allocate_ints(INT32_MAX), nullptr);
    // All four were turned away before reaching malloc.
    EXPECT_EQ(test::alloc_log().malloc_calls, 0);
    int32_t* p = allocate_ints(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    EXPECT_EQ(test::alloc_log().last_size, 20 + kAlignedSlack);
    // The pointer was moved up to a 32-byte boundary inside a larger block, so it goes back
    // through the aligned release and not through plain free.
    generic::free_aligned(p);
    EXPECT_EQ(test::live_blocks(), 0);
}

}  // namespace
}  // namespace zel32
