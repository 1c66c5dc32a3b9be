// The FIR design entries of every path, calling the path's generate_tone,
// double windows, zero_doubles and the shared aligned blocks. Every path
// runs this same code, at x87 working precision (the precision the host
// has set), rounding to double where a value is stored or handed on.
//
// With M = len >> 1, tap i < M stands t = M − i (odd len) or M − 0.5 − i
// (even len) from the centre; the lower half is h(t) = sin(2π·f·t)/(π·t)
// (low-pass) or [sin(2π·high·t) − sin(2π·low·t)]/(π·t) (band-pass), an odd
// centre 2·cutoff or 2·(high − low). The sines are tone generator cosines
// started at a phase a quarter turn on; the lower half is windowed with a
// cleared upper half, optionally scaled to unit gain, then mirrored, so
// taps[i] and taps[len−1−i] are the same double.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "common/target.h"
#include "design/design_x87.h"
#include "design/double_window/double_window.h"
#include "design/fir/fir_design.h"
#include "design/tone/tone.h"
#include "frame/memory.h"
#include "vector/copy_fill/fill.h"

ZEL32_TARGET_BEGIN

namespace {

// 0 < f < 0.5, false for NaN.
inline bool is_design_frequency(double f) { return f > 0 && f < 0.5; }

// The start phases lie in [0, 2π) for every accepted frequency, but one a
// rounding step below 0.25 or 0.5 can round up to 2π itself, which the
// generator rejects; 0 starts the same tone.
inline double start_phase(long double phase) {
    const double p = to_double(phase);
    return p >= kTwoPi ? 0.0 : p;
}

// The odd-length phase that makes the tone sin(2π·f·(k + 1)).
inline long double odd_sine_phase(double f) { return f < 0.25 ? (f + 0.75L) * kTwoPi : (f - 0.25L) * kTwoPi; }

// tone[0 .. M] from the generator; false if it refuses (the design then
// reads nothing of the block).
bool make_tone(double* tone, int M, double f, long double phase) {
    double p = start_phase(phase);
    return generate_tone(tone, M + 1, 1.0, f, &p, HINT_ACCURATE) == STATUS_OK;
}

// taps[M−1−k] = (a[k] (+ b[k])) / (first + k·π), the denominator a running
// sum.
void store_lower_half(double* taps, int M, const double* a, const double* b, long double first_den) {
    long double den = first_den;
    for (int k = 0; k < M; ++k) {
        const long double v = b != nullptr ? static_cast<long double>(a[k]) + b[k] : a[k];
        store(taps + M - 1 - k, static_cast<double>(v / den));
        den += kPi;
    }
}

void apply_window(double* taps, int len, WindowType window) {
    switch (window) {
    case WINDOW_BARTLETT: window_bartlett_double(taps, len); break;
    case WINDOW_BLACKMAN: window_blackman_optimal_double(taps, len); break;
    case WINDOW_HAMMING: window_hamming_double(taps, len); break;
    case WINDOW_HANN: window_hann_double(taps, len); break;
    default: break;  // any other value: no window
    }
}

void mirror(double* taps, int len) {
    for (int k = 0, M = len >> 1; k < M; ++k) std::memcpy(taps + len - 1 - k, taps + k, sizeof(double));
}

// S is the sum over the lower half for the reference frequency; the gain is
// centre + 2S (odd) or 2S (even). A pass band's gain is positive: one that
// is not (zero, NaN, or negative where a cutoff so small that the sines'
// rounded start phases outweigh sin(2π·f·t) flipped the taps' sign), or one
// so small that 1/gain is not a finite double, cannot be normalised: the
// taps stay unnormalised and mirrored, and the design reports
// STATUS_BAD_SIZE. Dividing by a negative gain would only hide the fault.
Status scale_to_unit_gain(double* taps, int len, long double S) {
    const int M = len >> 1;
    const bool odd = (len & 1) != 0;
    const long double gain = odd ? (load<double>(taps + M) + S) + S : S + S;
    const long double q = 1.0L / gain;
    const double rounded_q = to_double(q);
    if (!(gain > 0) || !std::isfinite(rounded_q)) {
        mirror(taps, len);
        return STATUS_BAD_SIZE;
    }
    if (odd) store(taps + M, static_cast<double>(q * load<double>(taps + M)));
    for (int k = 0; k < M; ++k) {
        const double v = static_cast<double>(rounded_q * static_cast<long double>(load<double>(taps + k)));
        store(taps + k, v);
        store(taps + len - 1 - k, v);
    }
    return STATUS_OK;
}

// The lower half holds the ideal response (and an odd centre): clear the
// upper half, window all len taps, then normalise (sum() gives S) or mirror.
template <typename Sum>
Status finish_design(double* taps, int len, WindowType window, int normalize, Sum sum) {
    const int M = len >> 1;
    zero_doubles(taps + (len - M), M);
    apply_window(taps, len, window);
    if (normalize == 0) {
        mirror(taps, len);
        return STATUS_OK;
    }
    return scale_to_unit_gain(taps, len, sum());
}

}  // namespace

Status ZEL32_CALL design_fir_lowpass(double cutoff, double* taps, int len, WindowType window, int normalize) {
    if (taps == nullptr) return STATUS_NULL_POINTER;
    if (len < 5) return STATUS_BAD_SIZE;
    if (!is_design_frequency(cutoff)) return STATUS_BAD_SIZE;
    const int M = len >> 1;
    const bool odd = (len & 1) != 0;
    double* tone = allocate_doubles(int64_t{M} + 1);
    if (tone == nullptr) return STATUS_NULL_POINTER;
    Status status = STATUS_BAD_SIZE;
    if (make_tone(tone, M, cutoff, odd ? odd_sine_phase(cutoff) : (cutoff + 1.5L) * kPi)) {
        if (odd) store(taps + M, to_double(2.0L * cutoff));
        store_lower_half(taps, M, tone, nullptr, odd ? kPi : kHalfPi);
        // DC gain: the lower half summed outer tap first.
        status = finish_design(taps, len, window, normalize, [taps, M] {
            long double S = 0;
            for (int i = 0; i < M; ++i) S += load<double>(taps + i);
            return S;
        });
    }
    free_aligned(tone);
    return status;
}

Status ZEL32_CALL design_fir_bandpass(double low, double high, double* taps, int len, WindowType window,
                                      int normalize) {
    if (taps == nullptr) return STATUS_NULL_POINTER;
    if (len < 5) return STATUS_BAD_SIZE;
    if (!is_design_frequency(low) || !is_design_frequency(high) || !(low < high)) return STATUS_BAD_SIZE;
    const int M = len >> 1;
    const bool odd = (len & 1) != 0;
    double* first = allocate_doubles(int64_t{M} + 1);
    if (first == nullptr) return STATUS_NULL_POINTER;
    double* second = allocate_doubles(int64_t{M} + 1);
    if (second == nullptr) {
        free_aligned(first);
        return STATUS_NULL_POINTER;
    }
    // −sin(2π·low·t) and sin(2π·high·t).
    Status status = STATUS_BAD_SIZE;
    if (make_tone(first, M, low, odd ? (low + 0.25L) * kTwoPi : (low + 0.5L) * kPi) &&
        make_tone(second, M, high, odd ? odd_sine_phase(high) : (high + 1.5L) * kPi)) {
        if (odd) store(taps + M, to_double(2.0L * (static_cast<long double>(high) - low)));
        store_lower_half(taps, M, first, second, odd ? kPi : kHalfPi);
        // Gain at the band centre fm: tap M−1−j stands j·V + W from the
        // centre in radians, V = 2π·fm, W = V (odd) or π·fm (even); the sum
        // runs from the centre outwards, rounded to double at each step.
        status = finish_design(taps, len, window, normalize, [taps, M, odd, low, high] {
            const long double fm = (static_cast<long double>(low) + high) * 0.5L;
            const double V = to_double(kTwoPi * fm);
            const long double W = odd ? V : to_double(kPi * fm);
            double S = 0;
            for (int j = 0; j < M; ++j) S = to_double(S + cosine(j * static_cast<long double>(V) + W) * load<double>(taps + M - 1 - j));
            return static_cast<long double>(S);
        });
    }
    free_aligned(first);
    free_aligned(second);
    return status;
}

ZEL32_TARGET_END
