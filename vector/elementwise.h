// Pieces shared by the element-wise operations absolute value, magnitude
// and phase.
#pragma once

#include "frame/paths.h"

namespace zel32 {

// Both pointers, then the count: STATUS_NULL_POINTER, then STATUS_BAD_SIZE.
Status check_elementwise_args(const void* src, const void* dst, int count);

namespace generic {
// The x87 unit keeps more than double precision in its registers; a trip
// through memory rounds to double where a result is defined in double.
double stored_double(double v);
}  // namespace generic

}  // namespace zel32
