// The real FFT entries of the generic path, and the two entries every path
// shares. Half lengths of orders 6 to 10 run the bit reversal and the radix
// passes over the record's pair list and triple table, with no work buffer.
#include "fft/real/real_fft.h"

#include "fft/radix/radix_passes.h"
#include "fft/real/real_arithmetic.h"
#include "fft/real/recombine.h"
#include "fft/real/small_real.h"
#include "fft/record/lifecycle.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace generic {

namespace {

constexpr int kPath = PATH_GENERIC;
constexpr const FftTuning& kTuning = kFftTuning[kPath];
constexpr const RealFftTuning& kRealTuning = kRealFftTuning[kPath];
using Ar = X87Arithmetic;

template <bool Inverse>
void medium_route(const ComplexFloat* src, ComplexFloat* dst, int order, const FftSpec* spec, float*) {
    if (Inverse) fft_bitrev_radix_inverse(src, dst, 1 << order, spec->bitrev_table, spec->twiddles);
    else fft_bitrev_radix_forward(src, dst, 1 << order, spec->bitrev_table, spec->twiddles);
}

}  // namespace

#include "fft/real/real_fft_entries.h"

Status ZEL32_CALL real_fft_free_spec(RealFftSpec* spec) { return free_record(spec, REAL_FFT_SPEC_ID); }

Status ZEL32_CALL real_fft_get_buffer_size(const RealFftSpec* spec, int* bytes) {
    return record_buffer_size(spec, REAL_FFT_SPEC_ID, bytes);
}

}  // namespace generic
}  // namespace zel32
