// The real FFT entries of the generic path, and the two entries every path
// shares.
#include "fft/real/real_fft.h"

#include "fft/record/lifecycle.h"
#include "frame/memory.h"

namespace zel32 {
namespace generic {

namespace {
constexpr int kPath = PATH_GENERIC;
}  // namespace

#include "fft/real/real_fft_entries.h"

Status ZEL32_CALL real_fft_free_spec(RealFftSpec* spec) { return free_record(spec, REAL_FFT_SPEC_ID); }

Status ZEL32_CALL real_fft_get_buffer_size(const RealFftSpec* spec, int* bytes) {
    return record_buffer_size(spec, REAL_FFT_SPEC_ID, bytes);
}

}  // namespace generic
}  // namespace zel32
