// The real FFT entries of the generic path, and the two entries every path
// shares. Half lengths of orders 6 to 10 run the bit reversal and the radix
// passes over the record's pair list and triple table, with no work buffer;
// half lengths of orders 11 to 26 run the large-order transforms.
#include "fft/real/real_fft.h"

#include "fft/large/large.h"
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

#include "fft/radix/radix_route.h"
#include "fft/large/large_route.h"

}  // namespace

#include "fft/real/real_fft_entries.h"

Status ZEL32_CALL real_fft_free_spec(RealFftSpec* spec) { return free_record(spec, REAL_FFT_SPEC_ID); }

Status ZEL32_CALL real_fft_get_buffer_size(const RealFftSpec* spec, int* bytes) {
    return record_buffer_size(spec, REAL_FFT_SPEC_ID, bytes);
}

}  // namespace generic
}  // namespace zel32
