// Argument cases of the reductions of one vector to one value (find_max,
// find_min, compute_mean), each with the status the first failing check
// gives: pointers before the count.
#pragma once

#include <cstdint>
#include <vector>

#include "zel32.h"

namespace zel32::test {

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
