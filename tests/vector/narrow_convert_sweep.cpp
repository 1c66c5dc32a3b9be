// Every float bit pattern through every float narrow conversion (unscaled,
// under round to nearest, and the half-away forms also under toward zero
// and up), then strided patterns across scales, random doubles around the
// int32 range and random int64 values at every shift: each distinct kernel
// among this processor's paths against the bit reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "narrow_reference.h"
#include "support/paths.h"
#include "support/sweep.h"

namespace zel32 {
namespace {

using test::Caller;
using test::Conversion;
using test::Mode;
using test::Rule;
using test::Target;

constexpr size_t kChunk = 8192;

// The paths whose kernel for c differs from every earlier one.
std::vector<int> distinct_paths(Conversion c) {
    std::vector<int> out;
    std::vector<test::NarrowEntry> seen;
    for (int p : test::available_paths()) {
        if (p == PATH_GENERIC) continue;
        const test::NarrowEntry e = test::narrow_entry(p, c);
        if (std::find(seen.begin(), seen.end(), e) == seen.end()) {
            seen.push_back(e);
            out.push_back(p);
        }
    }
    return out;
}

// One conversion under one caller's MXCSR, on each of its distinct kernels,
// and which of the expected result arrays it must match.
struct Job {
    Conversion c;
    uint32_t mxcsr;
    std::vector<int> paths;
    size_t expectation;
};

// What a job expects: the target, the form (for NaNs) and the rounding.
struct Expectation {
    Conversion c;
    Rule rule;
    bool operator==(const Expectation& o) const {
        return c.target == o.c.target && c.mode == o.c.mode && rule == o.rule;
    }
};

void float_jobs(std::vector<Job>& jobs, std::vector<Expectation>& expectations) {
    for (Conversion c : test::kConversions) {
        if (c.target == Target::int32) continue;
        for (uint32_t mxcsr : {test::kMxcsrDefault, test::kMxcsrRoundZero, test::kMxcsrRoundUp}) {
            if (mxcsr != test::kMxcsrDefault && c.mode != Mode::half_away) continue;
            const Expectation e{c, test::rule_for(c, Caller{mxcsr})};
            auto at = std::find(expectations.begin(), expectations.end(), e);
            if (at == expectations.end()) at = expectations.insert(at, e);
            jobs.push_back({c, mxcsr, distinct_paths(c), size_t(at - expectations.begin())});
        }
    }
}

using test::Mismatches;
using test::report;

// Runs work(first, n, scratch) over [0, total) in chunks of kChunk on a
// few threads, each with a Scratch of its own kept across its chunks.
template <class Scratch, class Work>
void in_parallel(uint64_t total, Work work) {
    std::atomic<uint64_t> next{0};
    auto run = [&] {
        Scratch scratch;
        for (;;) {
            const uint64_t k0 = next.fetch_add(kChunk);
            if (k0 >= total) return;
            work(k0, size_t(std::min<uint64_t>(kChunk, total - k0)), scratch);
        }
    };
    test::on_sweep_threads(run);
}

// Float patterns first + k * stride (k < total) at one scale: the exact
// roundings of each element are worked out once, then saturated per target.
void sweep_floats(int scale, uint64_t first, uint64_t stride, uint64_t total, Mismatches& bad) {
    std::vector<Job> jobs;
    std::vector<Expectation> expectations;
    float_jobs(jobs, expectations);
    struct Scratch {
        std::vector<test::Scaled> scaled;
        std::vector<std::array<int64_t, test::kRules>> wide;
        std::vector<std::vector<unsigned char>> want;
    };
    in_parallel<Scratch>(total, [&](uint64_t k0, size_t n, Scratch& scratch) {
        alignas(16) uint32_t src[kChunk];
        alignas(16) unsigned char dst[2 * kChunk];
        std::vector<test::Scaled>& scaled = scratch.scaled;
        std::vector<std::array<int64_t, test::kRules>>& wide = scratch.wide;
        std::vector<std::vector<unsigned char>>& want = scratch.want;
        scaled.resize(n);
        wide.resize(n);
        want.resize(expectations.size());
        for (size_t i = 0; i < n; ++i) {
            src[i] = uint32_t(first + (k0 + i) * stride);
            scaled[i] = test::scaled_source(false, src[i], scale, Mode::truncate);
            wide[i] = test::round_by_every_rule(scaled[i].negative, scaled[i].sig, scaled[i].exp);
        }
        for (size_t x = 0; x < expectations.size(); ++x) {
            const Expectation& e = expectations[x];
            const size_t out = test::out_size(e.c.target);
            const int64_t lo = test::lowest(e.c.target), hi = test::highest(e.c.target);
            want[x].resize(n * out);
            const int64_t nan = test::nan_result(e.c, test::Scaled::source_nan);
            const int64_t scaling_nan = test::nan_result(e.c, test::Scaled::scaling_nan);
            auto expected = [&](size_t i) {
                return scaled[i].kind == test::Scaled::value       ? std::clamp(wide[i][size_t(e.rule)], lo, hi)
                       : scaled[i].kind == test::Scaled::source_nan ? nan
                                                                   : scaling_nan;
            };
            if (out == 1) {
                for (size_t i = 0; i < n; ++i) want[x][i] = uint8_t(expected(i));
            } else {
                uint16_t* w = reinterpret_cast<uint16_t*>(want[x].data());
                for (size_t i = 0; i < n; ++i) w[i] = uint16_t(expected(i));
            }
        }
        for (const Job& job : jobs) {
            const std::vector<unsigned char>& w = want[job.expectation];
            for (int path : job.paths) {
                {
                    test::MxcsrScope csr(job.mxcsr);
                    test::run_narrow(path, job.c, src, dst, int(n), scale);
                }
                if (std::memcmp(dst, w.data(), w.size()) == 0) continue;
                for (size_t i = 0; i < n; ++i) {
                    const int64_t got = test::result_at(job.c.target, dst, i);
                    const int64_t expected = test::result_at(job.c.target, w.data(), i);
                    if (got == expected) continue;
                    char line[200];
                    std::snprintf(line, sizeof line, "%s %s mxcsr %04x path %s scale %d bits 0x%08x: got %lld, want %lld",
                                  test::target_name(job.c.target), test::mode_name(job.c.mode), unsigned(job.mxcsr),
                                  test::path_name(path), scale, unsigned(src[i]), (long long)got, (long long)expected);
                    bad.add(line);
                }
            }
        }
    });
}

TEST(NarrowConvertSweep, EveryFloatPatternUnscaled) {
    Mismatches bad;
    const auto t0 = std::chrono::steady_clock::now();
    sweep_floats(0, 0, 1, uint64_t(1) << 32, bad);
    report("all 2^32 float patterns, scale 0", bad, t0);
}

TEST(NarrowConvertSweep, StridedFloatPatternsAcrossScales) {
    const int scales[] = {1, -1, 8, -8, 23, -23, 126, -126, 127, -127, 140, 149, 150, -128, -140, 200, -200, INT32_MAX};
    Mismatches bad;
    const auto t0 = std::chrono::steady_clock::now();
    // An odd stride visits every exponent and low-bit pattern class.
    for (int scale : scales) sweep_floats(scale, 12345, 509, (uint64_t(1) << 32) / 509, bad);
    report("strided float patterns, 18 scales", bad, t0);
}

// A chunk's sources and int32 results, per thread.
template <class In>
struct ChunkArrays {
    std::vector<In> src = std::vector<In>(kChunk);
    std::vector<int32_t> dst = std::vector<int32_t>(kChunk);
};

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Doubles with random significands whose magnitudes lie between 2^-40 and
// 2^40 (and a few beyond), every third one moved to a half or next to one.
TEST(NarrowConvertSweep, RandomDoublesAroundTheInt32Range) {
    Mismatches bad;
    const auto t0 = std::chrono::steady_clock::now();
    const int scales[] = {0, 0, 0, 1, -3, 127, -127, 300};
    for (int scale : scales) {
        in_parallel<ChunkArrays<uint64_t>>(uint64_t(1) << 24, [&](uint64_t k0, size_t n, ChunkArrays<uint64_t>& a) {
            std::vector<uint64_t>& src = a.src;
            std::vector<int32_t>& dst = a.dst;
            for (size_t i = 0; i < n; ++i) {
                const uint64_t r = mix((k0 + i) * 0x100000001ull + uint64_t(scale + 1000));
                uint64_t e = 1023 - 40 + (r >> 52) % 84;
                uint64_t mant = r & 0xfffffffffffffull;
                if (r % 3 == 0 && e >= 1023 && e < 1023 + 32) {
                    // k + 1/2, moved by -3 to +3 units in the last place
                    const int shift = int(e - 1023);
                    mant = (mant >> (52 - shift) << (52 - shift)) | (uint64_t(1) << (51 - shift));
                    mant += uint64_t(int64_t(r % 7) - 3) & 0xfffffffffffffull;
                    mant &= 0xfffffffffffffull;
                }
                if (r % 1000 == 1) e = (r >> 20) & 0x7ff;
                src[i] = ((r >> 63) << 63) | (e << 52) | mant;
            }
            for (Mode m : {Mode::truncate, Mode::nearest, Mode::half_away}) {
                const Conversion c{Target::int32, m};
                for (uint32_t mxcsr : {test::kMxcsrDefault, test::kMxcsrRoundDown}) {
                    {
                        test::MxcsrScope csr(mxcsr);
                        test::run_narrow(PATH_SSE2, c, src.data(), dst.data(), int(n), scale);
                    }
                    for (size_t i = 0; i < n; ++i) {
                        const int64_t want = test::narrow_expected(c, src[i], scale, Caller{mxcsr});
                        if (dst[i] != want) {
                            char line[200];
                            std::snprintf(line, sizeof line, "double %s mxcsr %04x scale %d bits 0x%016llx: got %d, want %lld",
                                          test::mode_name(m), unsigned(mxcsr), scale, (unsigned long long)src[i],
                                          int(dst[i]), (long long)want);
                            bad.add(line);
                        }
                    }
                }
            }
        });
    }
    report("random doubles", bad, t0);
}

// Random int64 values of every magnitude at every shift.
TEST(NarrowConvertSweep, RandomInt64AtEveryShift) {
    Mismatches bad;
    const auto t0 = std::chrono::steady_clock::now();
    for (int shift = 1; shift <= 32; ++shift) {
        in_parallel<ChunkArrays<int64_t>>(uint64_t(1) << 21, [&](uint64_t k0, size_t n, ChunkArrays<int64_t>& a) {
            std::vector<int64_t>& src = a.src;
            std::vector<int32_t>& dst = a.dst;
            for (size_t i = 0; i < n; ++i) {
                const uint64_t r = mix((k0 + i) * 64 + uint64_t(shift));
                src[i] = int64_t(r) >> (r % 64);
            }
            test::kNarrowKernels[PATH_SSE2].shift(src.data(), dst.data(), int(n), shift);
            for (size_t i = 0; i < n; ++i) {
                const int32_t want = test::shift_expected(src[i], shift);
                if (dst[i] != want) {
                    bad.add("shift " + std::to_string(shift) + " x " + std::to_string(src[i]) + ": got " +
                            std::to_string(dst[i]) + ", want " + std::to_string(want));
                }
            }
        });
    }
    report("random int64", bad, t0);
}

}  // namespace
}  // namespace zel32
