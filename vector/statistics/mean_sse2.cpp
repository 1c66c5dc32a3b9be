// The mean on the SSE2 path: the sums without prefetch, and the x87
// accurate sums and the saturating conversion that every SIMD path runs.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

#include "vector/arithmetic_tuning.h"
#include "vector/statistics/mean.h"

namespace zel32 {
namespace sse2 {

static constexpr const ArithmeticTuning& kTuning = kArithmeticTuning[PATH_SSE2];

#include "vector/statistics/mean_simd.h"
#include "vector/statistics/mean_entries.h"

namespace {

// Adds block m (counted modulo 8) of eight floats: the running sums rotate
// by one position after every block, so element j of block m goes to the
// sum that started as R[(j - m) mod 8]. Eight blocks bring the rotation
// back, so the unrolled loop needs no moves.
template <int M>
void add_rotated_block(long double (&r)[8], const unsigned char* p) {
    r[(8 - M) & 7] += float_at(p);
    r[(9 - M) & 7] += float_at(p + 4);
    r[(10 - M) & 7] += float_at(p + 8);
    r[(11 - M) & 7] += float_at(p + 12);
    r[(12 - M) & 7] += float_at(p + 16);
    r[(13 - M) & 7] += float_at(p + 20);
    r[(14 - M) & 7] += float_at(p + 24);
    r[(15 - M) & 7] += float_at(p + 28);
}

}  // namespace

// Eight x87 running sums, rotated after each block of eight so that a run
// of large values does not land in one sum.
long double sum_floats_accurate(const float* src, int count) {
    const unsigned char* p = bytes_of(src);
    size_t n = size_t(count);
    long double r[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (; n >= 64; n -= 64, p += 256) {
        add_rotated_block<0>(r, p);
        add_rotated_block<1>(r, p + 32);
        add_rotated_block<2>(r, p + 64);
        add_rotated_block<3>(r, p + 96);
        add_rotated_block<4>(r, p + 128);
        add_rotated_block<5>(r, p + 160);
        add_rotated_block<6>(r, p + 192);
        add_rotated_block<7>(r, p + 224);
    }
    for (; n >= 8; n -= 8, p += 32) {
        add_rotated_block<0>(r, p);
        const long double last = r[7];
        for (int j = 7; j > 0; --j) r[j] = r[j - 1];
        r[0] = last;
    }
    for (; n > 0; --n, p += 4) r[0] += float_at(p);
    return ((r[0] + r[4]) + (r[2] + r[6])) + ((r[1] + r[5]) + (r[3] + r[7]));
}

// Groups of four complex elements, float j of a group into sum j (even sums
// real parts, odd sums imaginary parts), no rotation; then the last few.
void sum_complex_accurate(const ComplexFloat* src, int count, double* result) {
    const unsigned char* p = bytes_of(src);
    size_t n = size_t(count);
    long double re = 0, im = 0;
    if (n >= 4) {
        long double a[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (; n >= 4; n -= 4, p += 32) {
            for (int j = 0; j < 8; ++j) a[j] += float_at(p + 4 * j);
        }
        re = (a[0] + a[4]) + (a[2] + a[6]);
        im = (a[1] + a[5]) + (a[3] + a[7]);
    }
    for (; n > 0; --n, p += 8) {
        re += float_at(p);
        im += float_at(p + 4);
    }
    result[0] = static_cast<double>(re);
    result[1] = static_cast<double>(im);
}

// value * 2^-scale by single halvings or doublings (each rounds, as the
// integer sums never need), capped at 2147483647 and converted under the
// MXCSR rounding mode. The cap takes the value as its second operand so a
// NaN passes it and converts to -2147483648 like every value below range.
// A value that stops changing (zero, infinity, NaN) ends the steps early.
int32_t scale_saturate_int32(double value, int scale) {
    double v = value;
    for (; scale > 0; --scale) {
        const double next = v * 0.5;
        if (next == v || next != next) break;
        v = next;
    }
    for (; scale < 0; ++scale) {
        const double next = v * 2.0;
        if (next == v || next != next) break;
        v = next;
    }
    return _mm_cvtsd_si32(_mm_min_sd(_mm_set_sd(2147483647.0), _mm_set_sd(v)));
}

void scale_saturate_int32_pair(double re, double im, int32_t* out, int scale) {
    out[0] = scale_saturate_int32(re, scale);
    out[1] = scale_saturate_int32(im, scale);
}

}  // namespace sse2
}  // namespace zel32
