/*
 * Logs malloc and free calls in one shared AllocLog by swapping the hook table while a
 * LoggedAllocations lives; calloc and realloc go straight through, neither counted nor failed.
 */
#include "support/alloc_log.h"

#include <cstdlib>

namespace zel32::test {

namespace {

void* logged_malloc(size_t n) {
    AllocLog& log = alloc_log();
    ++log.malloc_calls;
    log.last_size = n;
    // The count is already raised, so fail_call = 1 fails the first malloc and the default 0
    // matches none.
    return (log.fail || log.malloc_calls == log.fail_call) ? nullptr : std::malloc(n);
}

void logged_free(void* p) {
    AllocLog& log = alloc_log();
    ++log.free_calls;
    log.last_freed = p;
    std::free(p);
}

const AllocHooks kLoggedHooks = {&logged_malloc, &std::calloc, &std::realloc, &logged_free};

}  // namespace

AllocLog& alloc_log() {
    static AllocLog log;
    return log;
}

LoggedAllocations::LoggedAllocations() : saved_(g_alloc_hooks) {
    alloc_log() = AllocLog{};
    g_alloc_hooks = &kLoggedHooks;
}

LoggedAllocations::~LoggedAllocations() { g_alloc_hooks = saved_; }

}  // namespace zel32::test
