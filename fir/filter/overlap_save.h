// Single-rate FFT overlap-save, one body for every path (common/target.h
// names it), after the path's filters, with the path's real_fft_forward,
// real_fft_inverse, multiply_packed_spectra, copy_floats and zero_floats.
//
// A frame is F = fft_length samples: the T - 1 samples before its new ones,
// then up to e = F - T + 1 new samples, then zeros. Forward transform,
// product with the taps' spectrum, inverse transform (scaled by 1/F): the
// outputs of the frame's new samples are W[T-1] onward. The first frame
// takes its history from the delay line; a later frame is transformed
// straight from the source while at least F new samples remain, otherwise
// copied (and cleared behind its samples). The new delay line, the last T
// samples of the stream, is written before the first transform of a short
// block and after the first frame of a long one.
#pragma once

#include <cstdint>

#include "common/target.h"
#include "fft/real/real_fft.h"
#include "fir/filter/frames.h"
#include "fir/helpers/products.h"
#include "fir/state/state.h"
#include "vector/copy_fill/copy.h"
#include "vector/copy_fill/fill.h"

ZEL32_TARGET_BEGIN

namespace {

Status fir_filter_fft(FirState& state, const float* src, float* dst, int32_t count) {
    const int32_t T = state.tap_count, F = state.fft_length, e = F - T + 1;
    float* W = state.fft_block;
    const float* H = state.taps_spectrum;
    const RealFftSpec* spec = state.fft_spec;
    void* buffer = state.fft_buffer;
    float* area = state.delay;
    copy_floats(area + state.delay_offset + 1, W, T - 1);
    state.delay_offset = 0;
    // The frame at in through the taps, into W.
    auto frame = [&](const float* in) -> Status {
        if (Status s = real_fft_forward(in, W, spec, buffer)) return s;
        multiply_packed_spectra(H, W, F);
        return real_fft_inverse(W, W, spec, buffer);
    };
    if (count <= e) {
        copy_floats(src, W + (T - 1), count);
        copy_floats(W + (count - 1), area, T);
        zero_floats(W + (T - 1 + count), e - count);
        if (Status s = frame(W)) return s;
        copy_floats(W + (T - 1), dst, count);
        return STATUS_OK;
    }
    copy_floats(src, W + (T - 1), e);
    if (Status s = frame(W)) return s;
    copy_floats(W + (T - 1), dst, e);
    copy_floats(src + (count - T), area, T);
    for (int32_t done = 0; done < count - e; done += e) {
        const int32_t rest = count - e - done;
        const int32_t outputs = rest < e ? rest : e;
        const float* first = src + (e + done - (T - 1));
        if (rest >= F) {
            if (Status s = frame(first)) return s;
        } else {
            const int32_t have = rest + T - 1 < F ? rest + T - 1 : F;
            copy_floats(first, W, have);
            zero_floats(W + have, F - have);
            if (Status s = frame(W)) return s;
        }
        copy_floats(W + (T - 1), dst + (e + done), outputs);
    }
    return STATUS_OK;
}

}  // namespace

ZEL32_TARGET_END
