// The forward complex FFT (i039) on the generic path and the path this
// processor selects, against FFTW's single-precision plan of the same N, out
// of place over the same buffers, orders 0 to 10. Our record and FFTW's plan
// (FFTW_MEASURE) are made once, outside the timing; our calls pass the work
// buffer of the size i038 reports. FFTW is a reference of the benchmark only:
// the library never links it.
#include <fftw3.h>

#include <algorithm>
#include <string>

#include "fft/fft.h"
#include "harness.h"

namespace zel32::bench {
namespace {

constexpr int kMaxOrder = 10;

void compare_forward(benchmark::State& state, int path, int order, Placement placement) {
    const size_t n = size_t(1) << order, bytes = n * sizeof(ComplexFloat);
    Buffer src(bytes, placement), dst(bytes, placement);
    auto* in = reinterpret_cast<fftwf_complex*>(src.as());
    auto* out = reinterpret_cast<fftwf_complex*>(dst.as());
    // Planning by measurement overwrites both arrays, so the input comes after.
    fftwf_plan plan = fftwf_plan_dft_1d(int(n), in, out, FFTW_FORWARD, FFTW_MEASURE);
    ComplexFloat* x = src.as<ComplexFloat>();
    for (size_t i = 0; i < n; ++i) x[i] = {float(int(i * 37 % 101) - 50) / 64, float(int(i * 11 % 53) - 26) / 32};

    FftSpec* spec = nullptr;
    if (test::table().fft_create_spec[path](&spec, order, SCALE_NONE, HINT_NONE) != STATUS_OK) {
        state.SkipWithError("no transform of this order on this path");
        fftwf_destroy_plan(plan);
        return;
    }
    int work_bytes = 0;
    test::table().fft_get_buffer_size[path](spec, &work_bytes);
    Buffer work(size_t(std::max(work_bytes, 32)), Placement::aligned);
    const auto forward = test::table().fft_forward[path];
    ComplexFloat* y = dst.as<ComplexFloat>();
    compare(
        state, bytes,
        [&] {
            forward(x, y, spec, work.as());
            benchmark::DoNotOptimize(y);
        },
        [&] {
            fftwf_execute(plan);
            benchmark::DoNotOptimize(out);
        });
    test::table().fft_free_spec[path](spec);
    fftwf_destroy_plan(plan);
}

// The path detection selects: the highest this processor runs, except the
// AVX slot, which is never selected.
int selected_path() {
    int best = PATH_GENERIC;
    for (int p : test::available_paths())
        if (p != PATH_AVX) best = std::max(best, p);
    return best;
}

const bool registered = [] {
    std::vector<int> paths = {PATH_GENERIC};
    if (selected_path() != PATH_GENERIC) paths.push_back(selected_path());
    for (int path : paths) {
        for (Placement placement : {Placement::aligned, Placement::offset}) {
            for (int order = 0; order <= kMaxOrder; ++order) {
                const std::string label = std::string("fft_forward/") + test::path_name(path) + "/" +
                                          placement_name(placement) + "/" + std::to_string(order);
                benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& st) {
                    compare_forward(st, path, order, placement);
                })->UseManualTime()->MinTime(0.05);
            }
        }
    }
    return true;
}();

}  // namespace
}  // namespace zel32::bench
