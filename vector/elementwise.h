// The element-wise arithmetic operations: sums, products, complex products
// and the accumulation of a scaled vector.
#pragma once

#include "vector/add.h"
#include "vector/add_scaled.h"
#include "vector/complex_multiply.h"
#include "vector/multiply.h"
