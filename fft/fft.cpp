// The complex FFT entries of the generic path, and the two entries every
// path shares. Orders 6 to 10 run the bit reversal and the radix passes
// over the record's pair list and triple table, with no work buffer; orders
// 11 to 27 run the large-order transforms.
#include "fft/fft.h"

#include "fft/large/large.h"
#include "fft/radix/radix_passes.h"
#include "fft/record/lifecycle.h"
#include "fft/small/small_fft.h"
#include "fft/tuning.h"
#include "frame/memory.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace generic {

namespace {

constexpr int kPath = PATH_GENERIC;
constexpr const FftTuning& kTuning = kFftTuning[kPath];

#include "fft/radix/radix_route.h"
#include "fft/large/large_route.h"

}  // namespace

#include "fft/fft_entries.h"

Status ZEL32_CALL fft_free_spec(FftSpec* spec) { return free_record(spec, FFT_SPEC_ID); }

Status ZEL32_CALL fft_get_buffer_size(const FftSpec* spec, int* bytes) {
    return record_buffer_size(spec, FFT_SPEC_ID, bytes);
}

}  // namespace generic
}  // namespace zel32
