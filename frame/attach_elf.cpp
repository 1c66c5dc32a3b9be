// Load-time entry of the shared-object build: the same process-attach
// notification the Windows loader gives.
#include "frame/cpu.h"

namespace {
__attribute__((constructor)) void attach_on_load() { zel32::library_attach(nullptr, 1, nullptr); }
}  // namespace
