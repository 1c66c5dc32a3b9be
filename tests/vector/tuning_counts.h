// Boundary counts of the arithmetic and statistics tests, read from the
// per-path tuning table the paths' files read.
#pragma once

#include <algorithm>
#include <vector>

#include "vector/arithmetic_tuning.h"

namespace zel32::test {

// The distinct non-zero values of one field over every path's row, smallest
// first.
template <typename T>
std::vector<T> tuning_values(T ArithmeticTuning::*field) {
    std::vector<T> out;
    for (const ArithmeticTuning& row : kArithmeticTuning) {
        if (row.*field != T(0)) out.push_back(row.*field);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The largest value of one field over every path's row.
template <typename T>
constexpr T largest_tuning_value(T ArithmeticTuning::*field) {
    T largest = T(0);
    for (const ArithmeticTuning& row : kArithmeticTuning) largest = std::max(largest, row.*field);
    return largest;
}

}  // namespace zel32::test
