// FIR design on the SSSE3 path (also run by the SSE4.1 and AVX slots): the
// generic code, calling this path's tone generator, windows and clearing.
#include <cmath>
#include <cstring>

#include "common/element_access.h"
#include "design/double_window/double_window.h"
#include "design/fir/fir_design.h"
#include "design/tone/tone.h"
#include "frame/memory.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace ssse3 {

#include "design/design_x87.h"
#include "design/fir/fir_design_entries.h"

}  // namespace ssse3
}  // namespace zel32
