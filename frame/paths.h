// Processor paths and the namespaces that hold each path's implementations.
//
// Every operation is declared once per path namespace; where paths share an
// implementation the later namespace takes it over with a using-declaration,
// so the dispatch table can always name <path>::<routine>.
//
// Files compiled for one instruction set keep all their helpers inside that
// path's namespace (or static): an inline helper that escaped would be
// merged by the linker with the generic copy and could run SSSE3 code on a
// processor without it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zel32.h"

namespace zel32 {

enum ProcessorPath : int32_t {
    PATH_GENERIC = 0,
    PATH_SSE2 = 1,
    PATH_SSE3 = 2,
    PATH_SSSE3 = 3,
    PATH_SSE41 = 4,
    PATH_AVX = 5,
};

constexpr int kPathCount = 6;

}  // namespace zel32
