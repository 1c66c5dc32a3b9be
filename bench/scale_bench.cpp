// Scaling in place, ours per path against the auto-vectorised plain loops.
// The factor alternates between 0.999 and its reciprocal so the data stays
// near 1 however many calls run (1 and 0 are special factors that skip the
// multiplication).
#include "harness.h"
#include "reference/scale_reference.h"

namespace zel32::bench {
namespace {

template <typename T>
void fill_ones(T* x, size_t n) {
    for (size_t i = 0; i < n; ++i) x[i] = T(1);
}

// Alternates the factor on every call, the same way for ours and the loop.
template <typename T>
struct Toggle {
    T a, b;
    bool flip = false;
    T next() {
        flip = !flip;
        return flip ? a : b;
    }
};

// Floats or doubles: ours through the dispatch table, the plain loop.
template <typename T, typename Ours, typename Ref>
void real(benchmark::State& st, size_t bytes, Placement placement, Ours ours, Ref ref) {
    Buffer buf(bytes, placement);
    T* x = buf.as<T>();
    const int n = int(bytes / sizeof(T));
    fill_ones(x, size_t(n));
    Toggle<T> ours_v{T(0.999), T(1) / T(0.999)}, ref_v = ours_v;
    compare(st, bytes, [&] { ours(ours_v.next(), x, n); }, [&] { ref(ref_v.next(), x, n); });
}

void floats(benchmark::State& st, int path, size_t bytes, Placement placement) {
    real<float>(st, bytes, placement, test::table().scale_floats_inplace[path], reference_scale_floats);
}

void doubles(benchmark::State& st, int path, size_t bytes, Placement placement) {
    real<double>(st, bytes, placement, test::table().scale_doubles_inplace[path], reference_scale_doubles);
}

void complex(benchmark::State& st, int path, size_t bytes, Placement placement) {
    Buffer buf(bytes, placement);
    ComplexFloat* x = buf.as<ComplexFloat>();
    const int n = int(bytes / 8);
    fill_ones(buf.as<float>(), size_t(n) * 2);
    // Rotations by opposite angles: magnitudes stay put and the two undo
    // each other, so the data never drifts.
    const float c = 0.6f, s = 0.8f;
    const auto fn = test::table().scale_complex_inplace[path];
    compare(st, bytes, [&] { fn(c, s, x, n); }, [&] { reference_scale_complex(c, -s, x, n); });
}

const bool registered = [] {
    const std::vector<size_t> sizes = byte_sizes(1024, size_t(64) << 20);
    register_comparisons("scale_floats_inplace", sizes, floats);
    register_comparisons("scale_complex_inplace", sizes, complex);
    register_comparisons("scale_doubles_inplace", sizes, doubles);
    return true;
}();

}  // namespace
}  // namespace zel32::bench
