// Element types of the internal kernels beside the public ComplexFloat.
#pragma once

#include "zel32.h"

namespace zel32 {

// Complex double element of the kernels no export calls: real part, then
// imaginary part.
struct ComplexDouble {
    double re;
    double im;
};

// Complex 16- and 32-bit integers of the integer magnitude kernels, in the
// same order.
struct ComplexInt16 {
    int16_t re;
    int16_t im;
};

struct ComplexInt32 {
    int32_t re;
    int32_t im;
};

}  // namespace zel32
