// The mean on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/statistics/mean.h"
#include "common/element_access.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// Two x87 running sums, even and odd positions of each group of four, then
// the last few elements in order; divided in the x87 unit and rounded once
// to float. The hint chooses nothing here.
float mean_floats_kernel(const float* src, int count, AlgorithmHint) {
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
    return static_cast<float>(sum / static_cast<long double>(count));
}

}  // namespace

ZEL32_TARGET_END

#include "vector/statistics/mean_entries.h"
