// FIR design on the generic path, and the scratch allocation every path
// shares.
#define ZEL32_TARGET generic

#include <cstdint>

#include "common/target.h"
#include "design/fir/fir_design.h"
#include "frame/memory.h"

ZEL32_TARGET_BEGIN

double* allocate_doubles(int64_t n) {
    if (n <= 0 || n > INT32_MAX / 8) return nullptr;
    return static_cast<double*>(malloc_aligned(static_cast<int>(n * 8)));
}

ZEL32_TARGET_END

#include "design/fir/fir_design_entries.h"
