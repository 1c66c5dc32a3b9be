// Pieces shared by the element-wise operations absolute value, magnitude
// and phase.
#pragma once

#include "frame/paths.h"
#include "common/args.h"

namespace zel32 {

namespace generic {
// The x87 unit keeps more than double precision in its registers; a trip
// through memory rounds to double where a result is defined in double.
double stored_double(double v);
}  // namespace generic

}  // namespace zel32
