// Maximum and minimum on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/statistics/minmax.h"
#include "common/element_access.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN
namespace {

// One running value in the x87 unit, replaced only by an ordered
// comparison: equal values and NaNs after the first element keep it, and a
// NaN first element stays. Loading through the x87 unit quiets a signalling
// NaN; the asm keeps the compiler from passing the float through unchanged.
template <bool kMax>
void extremum(const float* src, int count, float* result) {
    long double r = load_wide(src);
    __asm__("" : "+t"(r));
    for (int i = 1; i < count; ++i) {
        const long double x = load_wide(src + i);
        if (kMax ? x > r : x < r) r = x;
    }
    *result = static_cast<float>(r);
}

void max_floats_kernel(const float* src, int count, float* result) { extremum<true>(src, count, result); }
void min_floats_kernel(const float* src, int count, float* result) { extremum<false>(src, count, result); }

}  // namespace

ZEL32_TARGET_END

#include "vector/statistics/minmax_entries.h"
