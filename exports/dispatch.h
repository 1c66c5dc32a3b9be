// The dispatch table: one row per export, one slot per processor path.
#pragma once

#include "frame/paths.h"

namespace zel32 {

struct DispatchTable {
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) \
    ret(ZEL32_CALL* routine[kPathCount]) params;
#include "zel32_exports.h"
#undef ZEL32_EXPORT
};

// Filled at build time, never written at run time.
extern const DispatchTable g_dispatch_table;

}  // namespace zel32
