// Allocator hooks for tests: they record the library's heap calls and fail
// allocations on request.
#pragma once

#include <cstddef>

#include "frame/memory.h"

namespace zel32::test {

struct AllocLog {
    int malloc_calls = 0;
    int free_calls = 0;
    size_t last_size = 0;
    void* last_freed = nullptr;
    bool fail = false;  // every allocation fails
    int fail_call = 0;  // only the allocation with this number (from 1) fails
};

// The log the hooks write; a test resets it by assigning AllocLog{}.
AllocLog& alloc_log();

// Routes the library's allocations through the logging hooks for a scope.
class LoggedAllocations {
public:
    LoggedAllocations();
    ~LoggedAllocations();
    LoggedAllocations(const LoggedAllocations&) = delete;
    LoggedAllocations& operator=(const LoggedAllocations&) = delete;

private:
    const AllocHooks* saved_;
};

}  // namespace zel32::test
