// Test data at a chosen byte offset from a 64-byte boundary, for kernels
// whose order of steps depends on where the data sit. Misaligned elements
// are only ever copied as bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/guarded.h"
#include "support/paths.h"
#include "support/bits.h"

namespace zel32::test {

template <typename T>
class Placed {
public:
    Placed(const std::vector<T>& values, size_t offset)
        : storage_(values.size() * sizeof(T) + offset + 128), count_(values.size()) {
        unsigned char* base = storage_.data();
        base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
        data_ = base + offset;
        if (!values.empty()) std::memcpy(data_, values.data(), values.size() * sizeof(T));
    }
    const T* get() const { return reinterpret_cast<const T*>(data_); }
    int count() const { return static_cast<int>(count_); }

private:
    std::vector<unsigned char> storage_;
    size_t count_;
    unsigned char* data_;
};

// The values copied to the end of a guarded region: one element past the
// last faults.
template <typename T>
class AtGuard {
public:
    explicit AtGuard(const std::vector<T>& values) : buffer_(values.size() * sizeof(T)) {
        std::memcpy(buffer_.end_aligned(), values.data(), values.size() * sizeof(T));
    }
    const T* get() const { return reinterpret_cast<const T*>(buffer_.end_aligned()); }

private:
    GuardedBuffer buffer_;
};

// Runs body(kernels[path]) on each SIMD path this processor has, for
// kernels no export calls; kernels holds one entry per path (entry 0 is
// not used).
template <typename Kernels, typename Body>
void for_each_simd_path(const Kernels (&kernels)[kPathCount], Body body) {
    for_each_path([&](int path) {
        if (path != PATH_GENERIC) body(kernels[path]);
    });
}

// Argument cases of the reductions of one vector to one value (find_max,
// find_min, compute_mean), each with the status the first failing check
// gives: pointers before the count.
struct ReductionArgCase {
    const float* src;
    int count;
    bool with_result;
    Status status;
};

inline std::vector<ReductionArgCase> reduction_arg_cases(const float* data) {
    return {
        {nullptr, 2, true, STATUS_NULL_POINTER}, {data, 2, false, STATUS_NULL_POINTER},
        {nullptr, 0, true, STATUS_NULL_POINTER}, {data, -3, false, STATUS_NULL_POINTER},
        {data, 0, true, STATUS_BAD_SIZE},        {data, -1, true, STATUS_BAD_SIZE},
        {data, INT32_MIN, true, STATUS_BAD_SIZE},
    };
}

}  // namespace zel32::test
