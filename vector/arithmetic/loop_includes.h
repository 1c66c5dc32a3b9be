// What the shared loop bodies (float_loops_simd.h and the headers built on
// it) need, included by each path's file before it opens its namespace,
// after the intrinsics header of its instruction set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/element_access.h"
