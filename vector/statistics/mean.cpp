#include "vector/statistics/mean.h"
#include "common/element_access.h"

namespace zel32 {
namespace generic {

// Two x87 running sums, even and odd positions of each group of four, then
// the last few elements in order; divided in the x87 unit and rounded once
// to float. The hint chooses nothing here.
Status ZEL32_CALL compute_mean(const float* src, int count, float* result, AlgorithmHint) {
    if (Status s = check_reduction_args(src, count, result)) return s;
    long double even = 0, odd = 0;
    int i = 0;
    for (; count - i >= 4; i += 4) {
        even += load_wide(src + i);
        odd += load_wide(src + i + 1);
        even += load_wide(src + i + 2);
        odd += load_wide(src + i + 3);
    }
    long double sum = even + odd;
    for (; i < count; ++i) sum += load_wide(src + i);
    *result = static_cast<float>(sum / static_cast<long double>(count));
    return STATUS_OK;
}

}  // namespace generic

}  // namespace zel32
