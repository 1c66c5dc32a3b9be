// Absolute value against a plain loop, complex magnitude against a hypotf
// loop and phase against an atan2f loop, from 1 KiB to 16 MiB of source.
#include <random>

#include "harness.h"
#include "reference/polar_reference.h"
#include "vector/elementwise/phase.h"

namespace zel32::bench {
namespace {

void fill_random(float* p, size_t n, float range) {
    // The fixed seed gives each run and each path the same data, so ratios can be compared between
    // them.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-range, range);
    for (size_t i = 0; i < n; ++i) p[i] = value(rng);
}

void abs_case(benchmark::State& state, int path, size_t bytes, Placement placement) {
    const int count = int(bytes / 4);
    Buffer src(bytes, placement), dst(bytes, placement);
    fill_random(src.as<float>(), size_t(count), 1e3f);
    const auto ours = test::table().abs_floats[path];
    compare(
        state, bytes, [&] { ours(src.as<float>(), dst.as<float>(), count); },
        [&] { reference_abs(src.as<float>(), dst.as<float>(), count); });
}

// The size is that of the complex source: 1024 bytes are 128 elements, 256 random floats and 512
// bytes of magnitudes. With parts up to 1e3 the sum of squares stays below about 2e6, so even a
// plain square root of squares cannot overflow.
void magnitude_case(benchmark::State& state, int path, size_t bytes, Placement placement) {
    const int count = int(bytes / 8);
    Buffer src(bytes, placement), dst(bytes / 2, placement);
    fill_random(src.as<float>(), size_t(count) * 2, 1e3f);
    const auto ours = test::table().complex_magnitude[path];
    compare(
        state, bytes, [&] { ours(src.as<ComplexFloat>(), dst.as<float>(), count); },
        [&] { reference_magnitude(src.as<ComplexFloat>(), dst.as<float>(), count); });
}

// The phase half of the polar form, through the path's own routine.
using PhaseFn = Status (*)(const ComplexFloat*, float*, int);
// Indexed by path number, so the entries must follow the numbering of the paths. An entry left off
// the end would be a null pointer, which phase_case calls without a check.
const PhaseFn kPhase[kPathCount] = {generic::complex_phase, sse2::complex_phase, sse3::complex_phase,
                                    ssse3::complex_phase,   sse41::complex_phase, avx::complex_phase};

// Unlike the other two cases this one goes through kPhase instead of the dispatch table.
void phase_case(benchmark::State& state, int path, size_t bytes, Placement placement) {
    const int count = int(bytes / 8);
    Buffer src(bytes, placement), dst(bytes / 2, placement);
    fill_random(src.as<float>(), size_t(count) * 2, 1e3f);
    compare(
        state, bytes, [&] { kPhase[path](src.as<ComplexFloat>(), dst.as<float>(), count); },
        [&] { reference_phase(src.as<ComplexFloat>(), dst.as<float>(), count); });
}

const bool registered = [] {
    // The sizes count source bytes, so at 1024 abs handles 256 elements while magnitude and phase
    // handle 128.
    const std::vector<size_t> sizes = byte_sizes(1024, size_t(16) << 20);
    register_comparisons("abs", sizes, abs_case);
    register_comparisons("magnitude", sizes, magnitude_case);
    register_comparisons("phase", sizes, phase_case);
    return true;
}();

}  // namespace
}  // namespace zel32::bench
