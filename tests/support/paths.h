// Test helpers: which processor paths this machine can run, and a loop that
// runs a case on each of them through the dispatch table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports/dispatch.h"

namespace zel32::test {

// Paths whose instructions this processor has (the AVX slot holds
// SSE4.1-level code, so it runs wherever the SSE4.1 path does).
const std::vector<int>& available_paths();
const char* path_name(int path);

// Runs body(path) once per available path with the path in the failure trace.
template <typename Body>
void for_each_path(Body&& body) {
    for (int path : available_paths()) {
        SCOPED_TRACE(std::string("path ") + path_name(path));
        body(path);
    }
}

// The same on the SIMD paths only, for kernels the generic path lacks.
template <typename Body>
void for_each_simd_path(Body&& body) {
    for_each_path([&](int path) {
        if (path != PATH_GENERIC) body(path);
    });
}

// The same for kernels no export calls: kernels holds one entry per path
// (the generic path's is not used) and body gets the path's entry.
template <typename Kernels, typename Body>
void for_each_simd_path(const Kernels (&kernels)[kPathCount], Body&& body) {
    for_each_simd_path([&](int path) { body(kernels[path]); });
}

inline const DispatchTable& table() { return g_dispatch_table; }

}  // namespace zel32::test
