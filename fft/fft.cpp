// The complex FFT entries of the generic path, and the two entries every
// path shares. Orders 6 to 10 run the bit reversal and the radix passes
// over the record's pair list and triple table, with no work buffer; orders
// 11 to 27 run the large-order transforms.
#define ZEL32_TARGET generic

#include "fft/fft.h"

#include "common/target.h"
#include "fft/record/lifecycle.h"

ZEL32_TARGET_BEGIN

Status ZEL32_CALL fft_free_spec(FftSpec* spec) { return free_record(spec, FFT_SPEC_ID); }

Status ZEL32_CALL fft_get_buffer_size(const FftSpec* spec, int* bytes) {
    return record_buffer_size(spec, FFT_SPEC_ID, bytes);
}

ZEL32_TARGET_END

#include "fft/fft_entries.h"
