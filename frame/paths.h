// Processor paths: their indices, and the namespaces that hold each path's
// implementations (generic, sse2, sse3, ssse3, sse41, avx).
//
// An operation's header lists its routines once and declares them in the
// namespaces of the paths that build them with ZEL32_DECLARE_ROUTINES; a
// path that runs another path's code forwards to it with
// ZEL32_FORWARD_ROUTINES (both in common/routines.h), so the dispatch table
// (exports/dispatch.cpp) can always name <path>::<routine>. The aligned
// blocks of frame/memory.h, below common/, spell the same declarations out.
//
// A per-path body opens its path's namespace through common/target.h
// (ZEL32_TARGET_BEGIN / ZEL32_TARGET_END, after the file's
// #define ZEL32_TARGET <path>) and keeps all its helpers inside it (or
// static): an inline helper that escaped would be merged by the linker with
// another path's copy and could run SSSE3 code on a processor without it.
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
