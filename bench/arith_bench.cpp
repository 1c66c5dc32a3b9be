// The element-wise arithmetic exports on each path against plain loops
// compiled with auto-vectorisation, per array size from 1 KiB to 16 MiB.
// Each side has its own arrays, so neither pays for the other's cache
// traffic. The data keep their magnitude from call to call (adding zeros,
// multiplying by one or by unit complex numbers), so no denormal slows
// either side down.
#include "harness.h"
#include "reference/arith_reference.h"

namespace zel32::bench {
namespace {

// The arrays of one side of a comparison: each holds `bytes` bytes.
struct Side {
    Buffer a, b, c;
    // In the offset placement the three arrays are off 16-byte alignment by
    // 4, 12 and 8 bytes.
    Side(size_t bytes, Placement p)
        : a(bytes, p), b(bytes, p, p == Placement::aligned ? 0 : 8), c(bytes, p, p == Placement::aligned ? 0 : 4) {}
    void fill(size_t floats, float x, float y) {
        for (size_t i = 0; i < floats; ++i) {
            a.as<float>()[i] = i % 2 ? y : x;
            b.as<float>()[i] = i % 2 ? y : x;
        }
    }
};

template <class Ours, class Ref>
void run(benchmark::State& state, size_t bytes, Placement placement, float x, float y, Ours ours, Ref ref) {
    Side mine(bytes, placement), theirs(bytes, placement);
    const size_t floats = bytes / sizeof(float);
    mine.fill(floats, x, y);
    theirs.fill(floats, x, y);
    const int count = static_cast<int>(floats);
    compare(
        state, bytes,
        [&] {
            ours(mine, count);
            benchmark::DoNotOptimize(mine.b.as());
        },
        [&] {
            ref(theirs, count);
            benchmark::DoNotOptimize(theirs.b.as());
        });
}

const ComplexFloat* complex(const Buffer& b) { return b.as<const ComplexFloat>(); }
ComplexFloat* complex_out(const Buffer& b) { return b.as<ComplexFloat>(); }

const bool registered = [] {
    const std::vector<size_t> sizes = byte_sizes(1024, size_t(16) << 20);
    register_comparisons("add_floats", sizes, [](benchmark::State& st, int path, size_t bytes, Placement p) {
        const auto f = test::table().add_floats[path];
        run(st, bytes, p, 0.0f, 0.0f, [f](Side& s, int n) { f(s.a.as<float>(), s.b.as<float>(), s.c.as<float>(), n); },
            [](Side& s, int n) { reference::add_floats(s.a.as<float>(), s.b.as<float>(), s.c.as<float>(), n); });
    });
    register_comparisons("add_floats_inplace", sizes, [](benchmark::State& st, int path, size_t bytes, Placement p) {
        const auto f = test::table().add_floats_inplace[path];
        run(st, bytes, p, 0.0f, 0.0f, [f](Side& s, int n) { f(s.a.as<float>(), s.b.as<float>(), n); },
            [](Side& s, int n) { reference::add_floats_inplace(s.a.as<float>(), s.b.as<float>(), n); });
    });
    register_comparisons("add_constant_inplace", sizes, [](benchmark::State& st, int path, size_t bytes, Placement p) {
        const auto f = test::table().add_constant_inplace[path];
        run(st, bytes, p, 0.0f, 0.0f, [f](Side& s, int n) { f(1e-30f, s.b.as<float>(), n); },
            [](Side& s, int n) { reference::add_constant_inplace(1e-30f, s.b.as<float>(), n); });
    });
    register_comparisons("add_complex_inplace", sizes, [](benchmark::State& st, int path, size_t bytes, Placement p) {
        const auto f = test::table().add_complex_inplace[path];
        run(st, bytes, p, 0.0f, 0.0f, [f](Side& s, int n) { f(complex(s.a), complex_out(s.b), n / 2); },
            [](Side& s, int n) { reference::add_complex_inplace(complex(s.a), complex_out(s.b), n / 2); });
    });
    register_comparisons("multiply_floats_inplace", sizes, [](benchmark::State& st, int path, size_t bytes, Placement p) {
        const auto f = test::table().multiply_floats_inplace[path];
        run(st, bytes, p, 1.0f, 1.0f, [f](Side& s, int n) { f(s.a.as<float>(), s.b.as<float>(), n); },
            [](Side& s, int n) { reference::multiply_floats_inplace(s.a.as<float>(), s.b.as<float>(), n); });
    });
    register_comparisons("multiply_complex_inplace", sizes, [](benchmark::State& st, int path, size_t bytes, Placement p) {
        const auto f = test::table().multiply_complex_inplace[path];
        run(st, bytes, p, 0.6f, 0.8f, [f](Side& s, int n) { f(complex(s.a), complex_out(s.b), n / 2); },
            [](Side& s, int n) { reference::multiply_complex_inplace(complex(s.a), complex_out(s.b), n / 2); });
    });
    register_comparisons("add_scaled_inplace", sizes, [](benchmark::State& st, int path, size_t bytes, Placement p) {
        const auto f = test::table().add_scaled_inplace[path];
        run(st, bytes, p, 0.0f, 0.0f, [f](Side& s, int n) { f(s.a.as<float>(), 0.5f, s.b.as<float>(), n); },
            [](Side& s, int n) { reference::add_scaled_inplace(s.a.as<float>(), 0.5f, s.b.as<float>(), n); });
    });
    return true;
}();

}  // namespace
}  // namespace zel32::bench
