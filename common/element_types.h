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

}  // namespace zel32
