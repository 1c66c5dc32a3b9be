// The reductions, ours per path against plain loops: max and min against a
// float loop, the mean (both forms) and the dot product against loops that
// accumulate in double. The offset placement puts the second dot-product
// operand 4 bytes further than the first, so their alignments differ.
#include <random>

#include "harness.h"
#include "reference/reduce_reference.h"

namespace zel32::bench {
namespace {

// Volatile makes each store a side effect the compiler must keep, so a loop whose result ends here
// cannot be optimised away.
volatile float g_sink;

// A fixed seed gives every run of one build the same data. The values lie around zero within [-1,
// 1], so no sum overflows and no NaN reaches a comparison.
void fill_random(float* x, size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) x[i] = d(rng);
}

// Both sides only read the data, so one buffer serves both and nothing is refilled between calls.
template <typename Entry, typename Ref>
void extremum(benchmark::State& st, size_t bytes, Placement placement, Entry entry, Ref ref) {
    Buffer buf(bytes, placement);
    // The size arrives in bytes: 1024 gives n = 256 floats.
    const int n = int(bytes / 4);
    fill_random(buf.as<float>(), size_t(n), 1);
    const float* x = buf.as<float>();
    compare(
        st, bytes,
        [&] {
            float r;
            entry(x, n, &r);
            g_sink = r;
        },
        [&] { g_sink = ref(x, n); });
}

// The table entry is looked up here, once, so the timed calls do not include the indexing.
void max(benchmark::State& st, int path, size_t bytes, Placement placement) {
    extremum(st, bytes, placement, test::table().find_max[path], reference_max);
}

void min(benchmark::State& st, int path, size_t bytes, Placement placement) {
    extremum(st, bytes, placement, test::table().find_min[path], reference_min);
}

// The hint reaches only our entry. The reference loop is the same for both forms, so their results
// can be read against one baseline.
void mean(benchmark::State& st, int path, size_t bytes, Placement placement, AlgorithmHint hint) {
    Buffer buf(bytes, placement);
    const int n = int(bytes / 4);
    fill_random(buf.as<float>(), size_t(n), 2);
    const float* x = buf.as<float>();
    const auto fn = test::table().compute_mean[path];
    compare(
        st, bytes,
        [&] {
            float r;
            fn(x, n, &r, hint);
            g_sink = r;
        },
        [&] { g_sink = reference_mean(x, n); });
}

void mean_accurate(benchmark::State& st, int path, size_t bytes, Placement placement) {
    mean(st, path, bytes, placement, HINT_ACCURATE);
}

void mean_fast(benchmark::State& st, int path, size_t bytes, Placement placement) {
    mean(st, path, bytes, placement, HINT_FAST);
}

// bytes covers both operands.
void dot(benchmark::State& st, int path, size_t bytes, Placement placement) {
    // Halving keeps the label's size equal to the memory read: 1024 bytes become two operands of
    // 512 bytes, or 128 products.
    const size_t each = bytes / 2;
    Buffer a(each, placement), b(each, placement, placement == Placement::offset ? 4 : 0);
    const int n = int(each / 4);
    // Different seeds make the operands independent, so the result is not a sum of squares.
    fill_random(a.as<float>(), size_t(n), 3);
    fill_random(b.as<float>(), size_t(n), 4);
    const auto fn = test::table().dot_product[path];
    compare(
        st, bytes,
        [&] {
            float r;
            fn(a.as<float>(), b.as<float>(), n, &r);
            g_sink = r;
        },
        [&] { g_sink = reference_dot(a.as<float>(), b.as<float>(), n); });
}

// The lambda runs while the program's globals are initialised, which puts the benchmarks on the
// list without a call from elsewhere; the bool exists only to trigger it.
const bool registered = [] {
    const std::vector<size_t> sizes = byte_sizes(1024, size_t(16) << 20);
    register_comparisons("find_max", sizes, max);
    register_comparisons("find_min", sizes, min);
    register_comparisons("compute_mean_accurate", sizes, mean_accurate);
    register_comparisons("compute_mean_fast", sizes, mean_fast);
    register_comparisons("dot_product", sizes, dot);
    return true;
}();

}  // namespace
}  // namespace zel32::bench
