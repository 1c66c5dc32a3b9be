// The dispatch table and the export stubs, both generated from
// include/zel32_exports.h.
#include "exports/dispatch.h"

#include "exports/routines.h"
#include "frame/cpu.h"

namespace zel32 {

const DispatchTable g_dispatch_table = {
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) \
    {generic::routine, sse2::routine, sse3::routine, ssse3::routine, sse41::routine, avx::routine},
#include "zel32_exports.h"
#undef ZEL32_EXPORT
};

}  // namespace zel32

// The exports: each reads the path on every call and forwards unchanged.
extern "C" {
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) \
    ZEL32_API ret ZEL32_CALL name params {                        \
        return zel32::g_dispatch_table.routine[zel32::g_processor_path] args; \
    }
#include "zel32_exports.h"
#undef ZEL32_EXPORT
}
