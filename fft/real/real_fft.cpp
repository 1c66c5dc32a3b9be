// The real FFT entries of the generic path, and the two entries every path
// shares. Half lengths of orders 6 to 10 run the bit reversal and the radix
// passes over the record's pair list and triple table, with no work buffer;
// half lengths of orders 11 to 26 run the large-order transforms.
#define ZEL32_TARGET generic

#include "fft/real/real_fft.h"

#include "common/target.h"
#include "fft/real/real_arithmetic.h"
#include "fft/record/lifecycle.h"

ZEL32_TARGET_BEGIN

namespace {
using Ar = X87Arithmetic;
}  // namespace

Status ZEL32_CALL real_fft_free_spec(RealFftSpec* spec) { return free_record(spec, REAL_FFT_SPEC_ID); }

Status ZEL32_CALL real_fft_get_buffer_size(const RealFftSpec* spec, int* bytes) {
    return record_buffer_size(spec, REAL_FFT_SPEC_ID, bytes);
}

ZEL32_TARGET_END

#include "fft/real/real_fft_entries.h"
