// The direct-form vector kernel on every SIMD path, both tap layouts: each
// output against a double-precision dot product, and bit for bit against a
// float model of the kernel's roundings (the passes of the table form, the
// lane sums of the copies form, the sequential one-output form where the
// head and the tails use it); every source and destination alignment;
// nothing written outside dst; no read past the source's last sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fir/filter/direct_kernel.h"
#include "support/bits.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "fir/fir_filter_support.h"

namespace zel32 {
namespace {

using test::AlignedFloats;
using test::FloatSlot;
using test::for_each_simd_path;

using Kernel = void (*)(const float*, const float*, float*, int32_t, int32_t, int32_t);
const Kernel kKernels[kPathCount] = {nullptr,
                                     sse2::fir_direct_kernel,
                                     sse3::fir_direct_kernel,
                                     ssse3::fir_direct_kernel,
                                     sse41::fir_direct_kernel,
                                     avx::fir_direct_kernel};

// The paths whose kernel reads the shifted copies.
bool reads_copies(int path) { return path >= PATH_SSSE3; }

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The products of the reversed taps with the window at s.
float product(const std::vector<float>& h, const float* s, int k) {
    const int T = int(h.size());
    float x;
    std::memcpy(&x, s + k, 4);
    return h[size_t(T - 1 - k)] * x;
}

// One output as a sequential sum from 0.
float sequential(const std::vector<float>& h, const float* s) {
    float sum = 0.0f;
    for (int k = 0; k < int(h.size()); ++k) sum += product(h, s, k);
    return sum;
}

// The table form's passes: up to four products grouped (p0 + p1) + (p2 + p3),
// the first pass's sum stored, every later one added.
float table_passes(const std::vector<float>& h, const float* s) {
    const int T = int(h.size());
    float d = 0.0f;
    for (int o = 0; o < T; o += 4) {
        const int nt = std::min(4, T - o);
        float sum = product(h, s, o);
        if (nt >= 2) sum = sum + product(h, s, o + 1);
        if (nt == 3) sum = sum + product(h, s, o + 2);
        if (nt == 4) sum = sum + (product(h, s, o + 2) + product(h, s, o + 3));
        d = o == 0 ? sum : d + sum;
    }
    return d;
}

// The copies form's grouped output c of the group whose windows start at
// the aligned block s: per pass, lane sums over the pass's blocks in order,
// combined as (l0 + l2) + (l1 + l3).
float copies_grouped(const std::vector<float>& h, const float* s, int c) {
    const int T = int(h.size()), L = test::copy_length(T);
    std::vector<float> copy(size_t(L), 0.0f);
    for (int k = 0; k < T; ++k) copy[size_t(c + k)] = h[size_t(T - 1 - k)];
    std::vector<std::pair<int, int>> passes;  // (first position, blocks)
    if (T <= 65) {
        passes.push_back({0, L / 4});
    } else {
        passes.push_back({0, 17});
        int at = 68, rest = T - 65;
        for (; rest >= 65; rest -= 68, at += 68) passes.push_back({at, 17});
        if (rest > 0) passes.push_back({at, (rest + 3) / 4});
    }
    float d = 0.0f;
    bool first = true;
    for (auto [at, blocks] : passes) {
        float lane[4] = {};
        for (int q = 0; q < blocks; ++q)
            for (int l = 0; l < 4; ++l) {
                const int i = at + 4 * q + l;
                const float p = copy[size_t(i)] * s[i];
                lane[l] = q == 0 ? p : lane[l] + p;
            }
        const float v = (lane[0] + lane[2]) + (lane[1] + lane[3]);
        d = first ? v : d + v;
        first = false;
    }
    return d;
}

// What output j of a call should hold, bit for bit, by the kernel's plan.
float model(int path, bool copies, const std::vector<float>& h, const float* src, const float* dst, int count, int j) {
    const int T = int(h.size());
    if (copies) {
        if (address(src) % 4 != 0) return sequential(h, src + j);
        const int head = std::min(count, int((16 - address(src) % 16) % 16 / 4));
        const int rest = count - head;
        const int grouped = rest >= 8 ? (rest & ~3) - 4 : 0;
        const int i = j - head;
        if (i < 0 || i >= grouped) return sequential(h, src + j);
        return copies_grouped(h, src + head + (i & ~3), i & 3);
    }
    if (address(dst) % 4 != 0) {
        if (path >= PATH_SSSE3) return sequential(h, src + j);
        if (T <= 4 || j < (count & ~3)) return table_passes(h, src + j);
        return sequential(h, src + j);
    }
    const int head = std::min(count, int((16 - address(dst) % 16) % 16 / 4));
    return j < head ? sequential(h, src + j) : table_passes(h, src + j);
}

struct Outcome {
    std::vector<float> out;
    bool frame_intact;
};

// One call with src and dst at the given byte offsets from 64-byte
// boundaries.
Outcome run(Kernel kernel, const float* layout, int kind, const std::vector<float>& x, size_t src_offset,
            size_t dst_offset, int count, int T, std::vector<unsigned char>& src_bytes) {
    src_bytes.assign(x.size() * 4 + 128, 0);
    unsigned char* s = src_bytes.data();
    s += (64 - address(s) % 64) % 64 + src_offset;
    std::memcpy(s, x.data(), x.size() * 4);
    FloatSlot dst(size_t(count), dst_offset);
    kernel(layout, reinterpret_cast<const float*>(s), dst.data(), count, T, kind);
    return {dst.values(), dst.frame_intact()};
}

void check_call(int path, bool copies, const std::vector<float>& h, int count, size_t src_offset, size_t dst_offset,
                uint32_t seed) {
    const int T = int(h.size());
    SCOPED_TRACE(::testing::Message() << (copies ? "copies" : "table") << " T " << T << " count " << count << " src +"
                                      << src_offset << " dst +" << dst_offset);
    AlignedFloats layout = copies ? test::shifted_copies(h) : test::broadcast_table(h);
    const std::vector<float> x = test::random_floats(size_t(count + T - 1), seed);
    std::vector<unsigned char> src_bytes;
    const Outcome r = run(kKernels[path], layout.data(), copies ? FIR_TAPS_COPIES : FIR_TAPS_TABLE, x, src_offset,
                          dst_offset, count, T, src_bytes);
    EXPECT_TRUE(r.frame_intact);
    unsigned char* s = src_bytes.data() + (64 - address(src_bytes.data()) % 64) % 64 + src_offset;
    const float* src = reinterpret_cast<const float*>(s);
    // The model needs the real destination address only for its alignment.
    const float* dst_at = reinterpret_cast<const float*>(64 + dst_offset);
    int shown = 0;
    for (int j = 0; j < count; ++j) {
        double exact = 0, magnitude = 0;
        for (int k = 0; k < T; ++k) {
            const double p = double(h[size_t(T - 1 - k)]) * x[size_t(j + k)];
            exact += p;
            magnitude += std::fabs(p);
        }
        const float expected = model(path, copies, h, src, dst_at, count, j);
        const bool near = std::fabs(r.out[size_t(j)] - exact) <= test::sum_bound(T, magnitude);
        if ((!near || !test::same_result(expected, r.out[size_t(j)])) && shown++ < 4) {
            ADD_FAILURE() << "output " << j << ": " << r.out[size_t(j)] << ", model " << expected << ", exact "
                          << exact;
        }
    }
}

TEST(FirDirectKernel, EveryAlignmentOfSourceAndDestination) {
    const int kTaps[] = {1, 2, 3, 4, 5, 7, 8, 9, 31, 32, 65, 66, 134};
    const int kCounts[] = {1, 2, 3, 4, 7, 8, 11, 12, 20, 37};
    const size_t kSrcOffsets[] = {0, 4, 8, 12, 1};
    const size_t kDstOffsets[] = {0, 4, 8, 12, 2};
    for_each_simd_path([&](int path) {
        for (int T : kTaps) {
            const std::vector<float> h = test::random_floats(size_t(T), uint32_t(T));
            for (int count : kCounts)
                for (size_t so : kSrcOffsets)
                    for (size_t dof : kDstOffsets) {
                        check_call(path, false, h, count, so, dof, uint32_t(count * 7 + T));
                        if (reads_copies(path) && T >= 32)
                            check_call(path, true, h, count, so, dof, uint32_t(count + T));
                    }
        }
    });
}

// Tap counts around every change of the pass plan: the table form's last
// pass of 1 to 3 taps and several full passes; the copies form's one pass
// up to 65 taps, the first pass of 68 positions from 66, a last pass of 16
// blocks at 129, one more full pass at 130 and 133, a full and a last pass
// of one block at 134, two full passes at 202.
TEST(FirDirectKernel, TapCountsAroundThePassPlans) {
    std::vector<int> taps;
    for (int T = 1; T <= 70; ++T) taps.push_back(T);
    for (int T : {99, 100, 128, 129, 130, 131, 133, 134, 135, 201, 202, 203, 256}) taps.push_back(T);
    for_each_simd_path([&](int path) {
        for (int T : taps) {
            const std::vector<float> h = test::random_floats(size_t(T), uint32_t(1000 + T));
            for (int count : {5, 23, 100}) {
                check_call(path, false, h, count, 0, 0, uint32_t(T * 3 + count));
                check_call(path, false, h, count, 8, 4, uint32_t(T * 5 + count));
                if (reads_copies(path)) {
                    check_call(path, true, h, count, 0, 0, uint32_t(T * 11 + count));
                    check_call(path, true, h, count, 12, 8, uint32_t(T * 13 + count));
                }
            }
        }
    });
}

// The copies form after its head: 7 outputs left all go one by one; 8 give
// 4 grouped and 4 single; 11 give 4 grouped and 7 single. The model above
// encodes exactly that plan, so a changed split shows as a bit difference.
TEST(FirDirectKernel, CopiesFormSplitsAfterTheHead) {
    for_each_simd_path([&](int path) {
        if (!reads_copies(path)) return;
        const std::vector<float> h = test::random_floats(40, 7);
        for (int left : {7, 8, 11, 12})
            for (size_t so : {4u, 8u, 12u}) check_call(path, true, h, left + int((16 - so) / 4), so, 0, uint32_t(left));
    });
}

// The source as exactly count + T - 1 floats ending at a guard page, and
// starting right above one: a load past either end faults.
TEST(FirDirectKernel, ReadsOnlyTheSourceRange) {
    for_each_simd_path([&](int path) {
        for (int T : {1, 3, 4, 6, 9, 32, 33, 64, 65, 66, 100, 134}) {
            const std::vector<float> h = test::random_floats(size_t(T), uint32_t(T));
            AlignedFloats table = test::broadcast_table(h);
            AlignedFloats copies = test::shifted_copies(h);
            for (int count = 1; count <= 44; ++count) {
                const size_t n = size_t(count + T - 1);
                const std::vector<float> x = test::random_floats(n, uint32_t(count));
                std::vector<float> out(size_t(count) + 4);
                for (int layout = 0; layout < (reads_copies(path) ? 2 : 1); ++layout) {
                    const float* taps = layout == 0 ? table.data() : copies.data();
                    // The end's alignment changes with count.
                    test::GuardedBuffer at_end(n * 4);
                    float* e = reinterpret_cast<float*>(at_end.end_aligned());
                    std::memcpy(e, x.data(), n * 4);
                    kKernels[path](taps, e, out.data(), count, T, layout);
                    test::GuardedBuffer at_start(n * 4);
                    float* s = reinterpret_cast<float*>(at_start.start_aligned());
                    std::memcpy(s, x.data(), n * 4);
                    kKernels[path](taps, s, out.data() + 1, count, T, layout);
                }
            }
        }
    });
}

}  // namespace
}  // namespace zel32
