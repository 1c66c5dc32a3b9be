// Every float bit pattern through float_to_half_kernel, both forms, on each
// distinct implementation this processor runs. Where the kernel rounds once
// it must agree with the processor's own conversion (or, without one, with
// the integer reference); below 2^-14, where it rounds twice, the test
// finds the values where that differs from one rounding and checks those
// against the twice-rounded reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/fpu.h"
#include "vector/half_kernels.h"
#include "vector/half_reference.h"
#include "support/sweep.h"

namespace zel32 {
namespace {

namespace ref = test::half_ref;

constexpr uint32_t kChunk = 1u << 16;
constexpr uint32_t kChunks = uint32_t((uint64_t(1) << 32) / kChunk);

struct Findings {
    std::mutex lock;
    std::vector<std::string> faults;       // first few, for the report
    std::atomic<uint64_t> fault_count{0};
    std::atomic<uint64_t> reference_disagreements{0};  // integer reference against the hardware
    std::atomic<uint64_t> twice_rounded_differs[2] = {{0}, {0}};
    std::atomic<uint64_t> checked{0};

    void fault(std::string what) {
        if (fault_count++ < 20) {
            std::lock_guard<std::mutex> g(lock);
            faults.push_back(std::move(what));
        }
    }
};

std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

void sweep_chunks(const std::vector<const test::HalfKernels*>& kernels, bool hardware, std::atomic<uint32_t>& next,
                  Findings& out) {
    test::MxcsrScope csr(test::kMxcsrDefault);
    std::vector<float> in(kChunk);
    std::vector<uint16_t> want(kChunk), hw(kChunk), got(kChunk);
    for (uint32_t chunk; (chunk = next.fetch_add(1)) < kChunks;) {
        const uint32_t base = chunk * kChunk;
        for (uint32_t i = 0; i < kChunk; ++i) in[i] = ref::float_of(base + i);
        for (int nearest : {1, 0}) {
            if (hardware) {
                for (uint32_t i = 0; i < kChunk; i += 4) ref::hardware_float_to_half4(&in[i], &hw[i], nearest != 0);
            }
            uint64_t differs = 0, disagree = 0;
            for (uint32_t i = 0; i < kChunk; ++i) {
                const uint32_t b = base + i;
                const uint16_t once = ref::float_to_half_once(b, nearest != 0);
                const bool nan = (b & 0x7FFFFFFF) > 0x7F800000u;
                // The rounding form's NaN word is its own; the hardware keeps payloads.
                if (hardware && !(nan && nearest) && hw[i] != once) ++disagree;
                uint16_t expect = (hardware && !(nan && nearest)) ? hw[i] : once;
                if (ref::below_half_normal(b)) {
                    const uint16_t twice = ref::float_to_half(b, nearest != 0);
                    if (twice != once) {
                        ++differs;
                        expect = twice;
                    }
                }
                want[i] = expect;
            }
            out.twice_rounded_differs[nearest] += differs;
            out.reference_disagreements += disagree;
            for (const test::HalfKernels* k : kernels) {
                k->float_to_half(in.data(), got.data(), int(kChunk), nearest);
                if (std::equal(got.begin(), got.end(), want.begin())) continue;
                for (uint32_t i = 0; i < kChunk; ++i) {
                    if (got[i] != want[i]) {
                        out.fault(std::string(test::path_name(k->path)) + (nearest ? " nearest " : " truncating ") +
                                  hex(base + i) + ": got " + hex(got[i]) + ", want " + hex(want[i]));
                    }
                }
            }
        }
        out.checked += kChunk;
    }
}

// About 11 s natively and 17 s under wine with 8 threads: whole on both.
TEST(FloatToHalfSweep, EveryFloatPattern) {
    const std::vector<const test::HalfKernels*> kernels = test::distinct_half_kernels();
    if (kernels.empty()) GTEST_SKIP() << "no SIMD path on this processor";
    const bool hardware = ref::hardware_half_available();
    const unsigned threads = test::sweep_threads();
    Findings findings;
    std::atomic<uint32_t> next{0};
    test::on_sweep_threads([&] { sweep_chunks(kernels, hardware, next, findings); });

    std::printf("%llu floats on %zu implementation(s), %u threads, %s; rounded twice differently: %llu nearest, "
                "%llu truncating\n",
                static_cast<unsigned long long>(findings.checked.load()), kernels.size(), threads,
                hardware ? "against the processor's conversion" : "against the integer reference",
                static_cast<unsigned long long>(findings.twice_rounded_differs[1].load()),
                static_cast<unsigned long long>(findings.twice_rounded_differs[0].load()));
    EXPECT_EQ(findings.checked.load(), uint64_t(1) << 32);
    EXPECT_EQ(findings.reference_disagreements.load(), 0u) << "the integer reference disagrees with the hardware";
    // The band exists in both forms (so the test does recognise it).
    EXPECT_GT(findings.twice_rounded_differs[1].load(), 0u);
    EXPECT_GT(findings.twice_rounded_differs[0].load(), 0u);
    EXPECT_EQ(findings.fault_count.load(), 0u);
    for (const std::string& f : findings.faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace zel32
