// Orders 24 to 27 on every SIMD path through the dispatch table: a forward
// transform in place matches a few dozen bins summed in double and keeps
// Parseval's identity, and the inverse brings the input back, with both
// kinds of scaling. One array of N points (up to 1 GiB)
// beside the record (up to 1.2 GB): the input values come from a hash of the
// index, so no copy of them is kept. In a 32-bit process the address space
// may not hold the array and the record of orders 26 and 27: there an
// array the test cannot allocate skips the order, and create may answer
// STATUS_NO_MEMORY.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fft_support.h"
#include "sampled_bins.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::table;

constexpr int kFirstOrder = 24;
constexpr int kLastOrder = 27;
constexpr bool kNarrowAddressSpace = sizeof(void*) == 4;

// A value in [-1, 1) from the index, with one of a few binades.
float value_at(uint32_t i) {
    uint32_t h = i * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    const float unit = float(int32_t(h & 0xFFFFFFu) - 0x800000) * (1.0f / 8388608.0f);
    return std::ldexp(unit, -int((h >> 24) & 3));
}

void fill(ComplexFloat* data, size_t n) {
    for (size_t i = 0; i < n; ++i) data[i] = {value_at(uint32_t(2 * i)), value_at(uint32_t(2 * i + 1))};
}

double energy(const ComplexFloat* data, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(data[i].re) * data[i].re + double(data[i].im) * data[i].im;
    return sum;
}

// ||data - input|| / ||input||.
double round_trip_error(const ComplexFloat* data, size_t n) {
    double err = 0, ref = 0;
    for (size_t i = 0; i < n; ++i) {
        const double re = value_at(uint32_t(2 * i)), im = value_at(uint32_t(2 * i + 1));
        err += (data[i].re - re) * (data[i].re - re) + (data[i].im - im) * (data[i].im - im);
        ref += re * re + im * im;
    }
    return std::sqrt(err / ref);
}

double bound(int order) { return 2.0 * order * std::ldexp(1.0, -24); }

TEST(LargeRouteSweep, SpectraRoundTripsAndParsevalUpToOrder27) {
    int covered = 0;
    for (int order = kFirstOrder; order <= kLastOrder; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        const size_t n = size_t(1) << order;
        const bool may_not_fit = kNarrowAddressSpace && order >= 26;
        // The array first: in a 32-bit address space the one block of
        // 2^30 bytes is the hardest to place.
        const std::unique_ptr<ComplexFloat, void (*)(void*)> block(
            static_cast<ComplexFloat*>(std::malloc(n * sizeof(ComplexFloat))), std::free);
        ComplexFloat* data = block.get();
        if (data == nullptr && may_not_fit) {
            std::printf("order %d: no room for the array in this address space\n", order);
            continue;
        }
        ASSERT_NE(data, nullptr);
        const std::vector<test::Bin> bins =
            test::dft_bins(n, test::sampled_bin_indices(n, n), [](uint64_t t, double* re, double* im) {
                *re = value_at(uint32_t(2 * t));
                *im = value_at(uint32_t(2 * t + 1));
            });
        test::for_each_simd_path([&](int path) {
            const int flag = order % 2 == 0 ? SCALE_BY_SQRT_N : SCALE_INVERSE_BY_N;
            test::CreatedRecord record(path, order, flag);
            if (may_not_fit && record.status() == STATUS_NO_MEMORY) {
                std::printf("order %d, path %s: the record does not fit beside the array\n", order,
                            test::path_name(path));
                return;
            }
            ASSERT_EQ(record.status(), STATUS_OK);
            int bytes = 0;
            ASSERT_EQ(table().fft_get_buffer_size[path](record.get(), &bytes), STATUS_OK);
            const std::unique_ptr<void, void (*)(void*)> work(std::malloc(size_t(bytes)), std::free);
            void* buffer = work.get();
            ASSERT_NE(buffer, nullptr);

            fill(data, n);
            const double input_energy = energy(data, n);
            ASSERT_EQ(table().fft_forward[path](data, data, record.get(), buffer), STATUS_OK);
            ++covered;
            const double factor = flag == SCALE_BY_SQRT_N ? 1.0 / std::sqrt(double(n)) : 1.0;
            test::expect_bins(bins, factor, 4 * bound(order) * factor * std::sqrt(input_energy),
                              [&](uint64_t k, double* re, double* im) {
                                  *re = data[k].re;
                                  *im = data[k].im;
                              });
            // sum |X|^2 = N sum |x|^2, times the square of the forward factor.
            const double gain = flag == SCALE_BY_SQRT_N ? 1.0 : double(n);
            EXPECT_NEAR(energy(data, n) / (gain * input_energy), 1.0, bound(order));
            ASSERT_EQ(table().fft_inverse_inplace[path](data, record.get(), buffer), STATUS_OK);
            EXPECT_LT(round_trip_error(data, n), 2 * bound(order));
        });
    }
    // Only orders 26 and 27 of a 32-bit process may be left out.
    EXPECT_GE(covered, 26 - kFirstOrder) << "orders were left out";
}

}  // namespace
}  // namespace zel32
