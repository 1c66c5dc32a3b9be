#include "vector/elementwise/elementwise.h"

namespace zel32 {

namespace generic {

double stored_double(double v) {
    volatile double d = v;
    return d;
}

}  // namespace generic

}  // namespace zel32
