// Pieces of the long exhaustive sweeps: a few worker threads, a thread-safe
// log of the first mismatches, and the closing report.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zel32::test {

// How many workers a sweep runs: the machine's cores, at most eight.
inline unsigned sweep_threads() { return std::max(1u, std::min(8u, std::thread::hardware_concurrency())); }

// Runs work() on sweep_threads() threads and waits for all of them.
template <typename Work>
void on_sweep_threads(Work work) {
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < sweep_threads(); ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
}

// Counts every mismatch and keeps the first ten descriptions.
struct Mismatches {
    std::mutex lock;
    uint64_t count = 0;
    std::vector<std::string> first;
    void add(const std::string& what) {
        std::lock_guard<std::mutex> g(lock);
        if (++count <= 10) first.push_back(what);
    }
};

// Prints the sweep's time and count, and fails with the first mismatches.
inline void report(const char* what, Mismatches& bad, std::chrono::steady_clock::time_point t0) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %.1f s, %llu mismatches\n", what, s, static_cast<unsigned long long>(bad.count));
    for (const std::string& line : bad.first) ADD_FAILURE() << line;
    EXPECT_EQ(bad.count, 0u);
}

}  // namespace zel32::test
