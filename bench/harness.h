// Benchmark harness: ours against a reference in one process, timed back to
// back in alternating order over many rounds; the reported figure is the
// median of the per-round time ratios (ours / reference), which stays within
// a few percent on a shared machine where absolute times drift by 2x.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exports/dispatch.h"
#include "support/paths.h"

namespace zel32::bench {

// Buffer placements: 64-byte aligned, and offset by a few cache lines plus a
// few bytes so neither the source nor the destination is 16-byte aligned.
enum class Placement { aligned, offset };
constexpr size_t kOffsetBytes = 3 * 64 + 4;

inline const char* placement_name(Placement p) { return p == Placement::aligned ? "aligned" : "offset"; }

// A zero-initialised buffer with the requested placement.
class Buffer {
public:
    Buffer(size_t bytes, Placement placement, size_t extra_offset = 0) {
        const size_t skip = (placement == Placement::aligned ? 0 : kOffsetBytes) + extra_offset;
        raw_ = static_cast<unsigned char*>(std::aligned_alloc(4096, round_up(bytes + skip + 64, 4096)));
        std::memset(raw_, 0, round_up(bytes + skip + 64, 4096));
        data_ = raw_ + skip;
    }
    ~Buffer() { std::free(raw_); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    template <typename T = unsigned char>
    T* as() const {
        return reinterpret_cast<T*>(data_);
    }

private:
    static size_t round_up(size_t n, size_t a) { return (n + a - 1) / a * a; }
    unsigned char* raw_;
    unsigned char* data_;
};

// How many calls make one timed sample: enough for ~64 KiB of traffic so
// the clock's resolution does not dominate small sizes.
inline int repetitions_for(size_t bytes) {
    const size_t target = 64 * 1024;
    return bytes >= target ? 1 : static_cast<int>(target / std::max<size_t>(bytes, 1));
}

template <typename Fn>
double time_once(Fn& fn, int reps) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) fn();
    benchmark::ClobberMemory();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

// Runs ours and reference alternately (the order flips every round) and
// reports the median ratio as the counter "ratio" (below 1: we are faster),
// plus our throughput.
template <typename Ours, typename Ref>
void compare(benchmark::State& state, size_t bytes, Ours ours, Ref ref) {
    const int reps = repetitions_for(bytes);
    ours();
    ref();  // warm both, so neither pays the first touch
    std::vector<double> ratios;
    double ours_total = 0;
    bool ours_first = true;
    for (auto _ : state) {
        double t_ours, t_ref;
        if (ours_first) {
            t_ours = time_once(ours, reps);
            t_ref = time_once(ref, reps);
        } else {
            t_ref = time_once(ref, reps);
            t_ours = time_once(ours, reps);
        }
        ours_first = !ours_first;
        ours_total += t_ours;
        ratios.push_back(t_ours / t_ref);
        state.SetIterationTime(t_ours + t_ref);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["ours_GBps"] =
        benchmark::Counter(double(bytes) * reps * double(state.iterations()) / ours_total / 1e9);
}

// Sizes in bytes from 64 B to 64 MiB, by factors of 4.
inline std::vector<size_t> byte_sizes(size_t from = 64, size_t to = size_t(64) << 20) {
    std::vector<size_t> out;
    for (size_t s = from; s <= to; s *= 4) out.push_back(s);
    return out;
}

// Registers one comparison per path this machine has, size and placement.
// make(path, bytes, placement) returns a callable that runs one comparison.
template <typename Make>
void register_comparisons(const std::string& name, const std::vector<size_t>& sizes, Make make) {
    for (int path : test::available_paths()) {
        for (Placement placement : {Placement::aligned, Placement::offset}) {
            for (size_t bytes : sizes) {
                const std::string label = name + "/" + test::path_name(path) + "/" + placement_name(placement) +
                                          "/" + std::to_string(bytes);
                benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& st) {
                    make(st, path, bytes, placement);
                })->UseManualTime()->MinTime(0.05);
            }
        }
    }
}

}  // namespace zel32::bench
