// FIR design on the generic path, and the scratch allocation every path
// shares.
#include "design/fir/fir_design.h"

#include <cmath>
#include <cstring>

#include "common/element_access.h"
#include "design/double_window/double_window.h"
#include "design/tone/tone.h"
#include "frame/memory.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace generic {

double* allocate_doubles(int64_t n) {
    if (n <= 0 || n > INT32_MAX / 8) return nullptr;
    return static_cast<double*>(malloc_aligned(static_cast<int>(n * 8)));
}

#include "design/design_x87.h"
#include "design/fir/fir_design_entries.h"

}  // namespace generic
}  // namespace zel32
