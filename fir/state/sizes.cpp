// The sizes of the FIR records' blocks, in 64 bits: 32-bit sums of these
// areas wrap for large tap counts and rate factors (from about 2^25 taps at
// single rate), and a wrapped size would allocate a small block that the
// creators then overrun. Every creator refuses a block above
// FIR_MAX_BLOCK_BYTES before it allocates anything.
#include "fir/state/state.h"

#include "frame/memory.h"

namespace zel32 {

namespace {

constexpr int64_t round_up_16(int64_t bytes) { return (bytes + 15) & ~int64_t(15); }

constexpr int64_t header_bytes = int64_t(sizeof(FirState));

}  // namespace

FirSingleRateLayout fir_single_rate_layout(const FirTuning& tuning, int32_t tap_count, int64_t fft_length,
                                           int64_t buffer_bytes) {
    const int64_t t = tap_count;
    FirSingleRateLayout a;
    // Four copies of Tp floats, Tp = T + 6 rounded down to a multiple of 4:
    // at least T + 3, so each copy holds all taps after its shift and starts
    // 16-byte aligned.
    a.taps = tuning.FIR_SHIFTED_TAP_COPIES ? 16 * ((t + 6) & ~int64_t(3)) : round_up_16(4 * t);
    // Room for 3T + 4 floats: the line of T and the staged input.
    a.delay = round_up_16(12 * t + 16);
    a.broadcast = tuning.FIR_BROADCAST_TAPS ? 4 * round_up_16(4 * t) : 0;
    a.spectrum = fft_length > 0 ? round_up_16(4 * fft_length) : 0;
    a.buffer = fft_length > 0 ? buffer_bytes : 0;
    a.block = header_bytes + a.taps + a.delay + FIR_SPARE_BYTES + a.broadcast + 2 * a.spectrum + a.buffer +
              FIR_SCRATCH_BYTES;
    return a;
}

// The number of bits of T: 2^(bits-1) <= T < 2^bits, so c = bits is the
// least c with 2^c > T (at least 7 from FIR_FFT_MIN_TAPS on). Counted, not
// searched by doubling, which never ends from 2^30 on in 32 bits.
int32_t fir_fft_order(int32_t tap_count) {
    int32_t bits = 0;
    for (uint32_t v = uint32_t(tap_count); v != 0; v >>= 1) ++bits;
    const int32_t c = bits < 2 ? 2 : bits;
    return c + 1;
}

FirMultirateLayout fir_multirate_layout(FirBankLayout layout, int32_t tap_count, int32_t up_factor,
                                        int32_t down_factor) {
    const int64_t t = tap_count, u = up_factor, d = down_factor;
    FirMultirateLayout a;
    a.delay_length = (t + u - 1) / u;
    // The least multiple of U that is at least T + 3D.
    a.row_length = (t + 3 * d + u - 1) / u * u;
    a.taps_per_group = a.row_length / u;
    // s0: the least positive multiple of 4D above E (padded) or L (indexed).
    const int64_t above = layout == FirBankLayout::padded ? a.taps_per_group : a.delay_length;
    const int64_t s0 = (above / (4 * d) + 1) * (4 * d);
    // g = U ceil(L/D), grown by U (and s by D) until it is a multiple of 4U.
    const int64_t q = (a.delay_length + d - 1) / d;
    const int64_t grow = (4 - q % 4) % 4;
    a.staged_outputs = u * (q + grow);
    a.staged_inputs = s0 + 1 + grow * d;
    a.taps = round_up_16(4 * t);
    a.bank = 16 * a.row_length;
    a.table = layout == FirBankLayout::padded ? round_up_16(4 * (u + 1)) : 16 * u + 16;
    a.delay = round_up_16(4 * (a.delay_length + a.staged_inputs + 1));
    a.block = header_bytes + a.taps + a.bank + a.table + a.delay + FIR_SCRATCH_BYTES;
    a.temp_ints = (layout == FirBankLayout::padded ? 4 : 8) * a.row_length;
    a.fits = a.block <= FIR_MAX_BLOCK_BYTES && 4 * a.temp_ints <= FIR_MAX_BLOCK_BYTES &&
             a.staged_inputs <= INT32_MAX && a.staged_outputs <= INT32_MAX;
    return a;
}

int32_t* allocate_ints(int32_t n) {
    if (n <= 0 || 4 * int64_t(n) > FIR_MAX_BLOCK_BYTES) return nullptr;
    return static_cast<int32_t*>(alloc_aligned_block(4 * n));
}

}  // namespace zel32
