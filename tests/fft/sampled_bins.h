// Spot checks of spectra too long for a reference transform: a few dozen
// bins of the DFT of a sweep's input, each summed in double, against the
// transform's output. Parseval's identity and a round trip hold for a
// transform that permutes or conjugates its bins; these bins do not.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace zel32::test {

struct Bin {
    uint64_t k;
    double re, im;
};

// Bins of an n-point spectrum below `limit` (n for a complex input, n / 2
// + 1 for a real one): the first and last few, both sides of the middle
// and of the quarters, a few bit patterns (a bit-reversal fault moves
// those), and a hashed spread.
inline std::vector<uint64_t> sampled_bin_indices(uint64_t n, uint64_t limit) {
    std::vector<uint64_t> ks = {0, 1, 2, 3, 5, n / 4 - 1, n / 4 + 1, n / 2 - 1, n / 2 - 3};
    for (uint64_t pattern : {0x5555555555555555ull, 0x3333333333333333ull, 0x0F0F0F0F0F0F0F0Full, 0x00FF00FF00FF00FFull})
        ks.push_back(pattern & (n / 2 - 1));
    if (limit > n / 2) ks.push_back(n / 2);
    if (limit == n) ks.insert(ks.end(), {n / 2 + 1, n - 1, n - 3, n / 2 + (0x5555555555555555ull & (n / 2 - 1))});
    for (uint64_t j = 1; j <= 12; ++j) ks.push_back((j * 0x9E3779B97F4A7C15ull >> 17) % limit);
    return ks;
}

// X[k] = sum_t x(t) e^{-2πi·k·t/n} for every k, in one pass over t: each
// bin's twiddle advances by a complex rotation and is set again from its
// exact angle every 1024 points, so its error stays near double rounding.
// x(t, &re, &im) gives input point t.
template <typename Input>
std::vector<Bin> dft_bins(uint64_t n, const std::vector<uint64_t>& ks, Input x) {
    const double turn = -2 * 3.14159265358979323846 / double(n);
    const size_t count = ks.size();
    std::vector<double> sum_re(count, 0.0), sum_im(count, 0.0), w_re(count), w_im(count), s_re(count), s_im(count);
    for (size_t b = 0; b < count; ++b) {
        s_re[b] = std::cos(turn * double(ks[b]));
        s_im[b] = std::sin(turn * double(ks[b]));
    }
    for (uint64_t t = 0; t < n; ++t) {
        if (t % 1024 == 0) {
            for (size_t b = 0; b < count; ++b) {
                const double angle = turn * double((ks[b] * t) & (n - 1));
                w_re[b] = std::cos(angle);
                w_im[b] = std::sin(angle);
            }
        }
        double re, im;
        x(t, &re, &im);
        for (size_t b = 0; b < count; ++b) {
            sum_re[b] += re * w_re[b] - im * w_im[b];
            sum_im[b] += re * w_im[b] + im * w_re[b];
            const double r = w_re[b] * s_re[b] - w_im[b] * s_im[b];
            w_im[b] = w_re[b] * s_im[b] + w_im[b] * s_re[b];
            w_re[b] = r;
        }
    }
    std::vector<Bin> bins(count);
    for (size_t b = 0; b < count; ++b) bins[b] = {ks[b], sum_re[b], sum_im[b]};
    return bins;
}

// Each bin of the transform (got(k, &re, &im)) within tolerance of gain
// times its double sum.
template <typename Output>
void expect_bins(const std::vector<Bin>& bins, double gain, double tolerance, Output got) {
    for (const Bin& bin : bins) {
        double re, im;
        got(bin.k, &re, &im);
        EXPECT_LE(std::hypot(re - gain * bin.re, im - gain * bin.im), tolerance)
            << "bin " << bin.k << ": got (" << re << ", " << im << "), want (" << gain * bin.re << ", "
            << gain * bin.im << ")";
    }
}

}  // namespace zel32::test
