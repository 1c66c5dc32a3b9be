// Every 16-bit real part against 1024 imaginary parts, at every supported
// scale, through each distinct scaled int16 magnitude kernel: the estimate's
// candidate and the one integer test must land on the correctly rounded
// value everywhere.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "int_magnitude_reference.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using ComplexScaled = void (*)(const ComplexInt16*, int16_t*, int, int);
using PartsScaled = void (*)(const int16_t*, const int16_t*, int16_t*, int, int);

// Eight threads share 1024 jobs, one imaginary part each. A job runs the 65536 real parts through
// the collected kernels at 31 scales and compares them with the integer reference.
TEST(MagnitudeSweep, Int16ScaledOverEveryRealPart) {
    // The tables are indexed by path number, so their order must follow the path constants. The
    // null first entry is the generic path, which for_each_simd_path does not visit.
    const ComplexScaled complex_by_path[kPathCount] = {
        nullptr, sse2::complex_magnitude_int16_scaled_kernel, sse3::complex_magnitude_int16_scaled_kernel,
        ssse3::complex_magnitude_int16_scaled_kernel, sse41::complex_magnitude_int16_scaled_kernel,
        avx::complex_magnitude_int16_scaled_kernel};
    const PartsScaled parts_by_path[kPathCount] = {
        nullptr, sse2::magnitude_from_parts_int16_scaled_kernel, sse3::magnitude_from_parts_int16_scaled_kernel,
        ssse3::magnitude_from_parts_int16_scaled_kernel, sse41::magnitude_from_parts_int16_scaled_kernel,
        avx::magnitude_from_parts_int16_scaled_kernel};
    // Paths that share a routine are swept once.
    std::vector<ComplexScaled> complex_kernels;
    std::vector<PartsScaled> parts_kernels;
    test::for_each_simd_path([&](int path) {
        // Two paths share a routine when their function pointers are equal, so comparing addresses
        // is enough to drop repeats.
        if (std::find(complex_kernels.begin(), complex_kernels.end(), complex_by_path[path]) == complex_kernels.end())
            complex_kernels.push_back(complex_by_path[path]);
        if (std::find(parts_kernels.begin(), parts_kernels.end(), parts_by_path[path]) == parts_kernels.end())
            parts_kernels.push_back(parts_by_path[path]);
    });

    // Every small imaginary part (where ties of the rounding live), the
    // extremes, and random ones across the range.
    std::vector<int16_t> imaginary = {-1, -2, 16383, 16384, 23169, 23170, 23171, 32766, 32767, -32767, -32768};
    // The 11 listed values and these 512 make 523, so the loop below draws 501 random ones.
    // Repeats among them cost time but do no harm.
    for (int v = 0; v < 512; ++v) imaginary.push_back(int16_t(v));
    std::mt19937 rng(97);
    std::uniform_int_distribution<int> any(-32768, 32767);
    while (imaginary.size() < 1024) imaginary.push_back(int16_t(any(rng)));

    // Both counters are atomic because the workers update them without a lock.
    std::atomic<int> next{0}, failures{0};
    const int jobs = int(imaginary.size());
    auto worker = [&] {
        // Each worker owns its buffers and reuses them for its jobs. The kernel lists and
        // imaginary parts are shared, but they are only read once the threads start.
        std::vector<ComplexInt16> pairs(65536);
        std::vector<int16_t> re(65536), im(65536), out(65536), want(65536);
        // The atomic increment hands each job to one worker. The failure limit is looked at
        // between jobs, so a job already started runs through all its scales.
        for (int job; (job = next++) < jobs && failures < 10;) {
            for (int k = 0; k < 65536; ++k) {
                re[k] = int16_t(k - 32768);
                im[k] = imaginary[job];
                pairs[k] = {re[k], im[k]};
            }
            for (int scale = -15; scale <= 15; ++scale) {
                // The reference is computed once per scale and serves both kernel forms. It fits
                // 64 bits even at scale -15: the largest sum 2^31 becomes 2^61 after the shift,
                // and four times that is 2^63.
                for (int k = 0; k < 65536; ++k) want[k] = test::scaled_magnitude(test::pair_sum(pairs[k]), scale);
                auto check = [&](const char* what) {
                    for (int k = 0; k < 65536; ++k) {
                        // The increment runs for each mismatch, but only the first ten across the
                        // threads print a message.
                        if (out[k] != want[k] && failures++ < 10) {
                            ADD_FAILURE() << what << " (" << pairs[k].re << ", " << pairs[k].im << ") scale " << scale
                                          << ": " << out[k] << " want " << want[k];
                        }
                    }
                };
                for (ComplexScaled kernel : complex_kernels) {
                    // The output buffer is reused by the next kernel, so it has to be checked
                    // right after each call.
                    kernel(pairs.data(), out.data(), 65536, scale);
                    check("complex");
                }
                for (PartsScaled kernel : parts_kernels) {
                    kernel(re.data(), im.data(), out.data(), 65536, scale);
                    check("parts");
                }
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) threads.emplace_back(worker);
    // The workers hold references to locals of this test, so they must finish before it returns,
    // and before the failure count is read as final.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace zel32
