// Complex FFT, ours per path against FFTW's single-precision plans of the
// same length and placement (FFTW_MEASURE, planned once outside the timing),
// orders 0 to the highest order each path transforms:
//   fft_forward          i039 out of place, caller's work buffer
//   fft_inverse_inplace  i040 in place, caller's work buffer
// and on the processor's own path what a caller pays for convenience:
//   fft_forward_alloc    i039 without a buffer (one allocation per call)
//   fft_forward_scaled   i039 with SCALE_FORWARD_BY_N (FFTW unscaled)
// The data are zeros: a transform's time does not depend on its values
// (there are no subnormals to meet), and zeros stay zeros however many
// calls run. FFTW is a benchmark reference only; the library never links it.
#include <fftw3.h>

#include "fft/fft.h"
#include "fft/tuning.h"
#include "frame/cpu.h"
#include "fftw_plan.h"
#include "harness.h"

namespace zel32::bench {
namespace {

fftwf_complex* as_fftw(ComplexFloat* p) { return reinterpret_cast<fftwf_complex*>(p); }

enum class Call { forward, inverse_inplace, forward_alloc, forward_scaled };

void run(benchmark::State& st, int path, int order, Placement placement, Call call) {
    const int n = 1 << order;
    const size_t bytes = size_t(n) * sizeof(ComplexFloat);
    const DispatchTable& t = test::table();
    FftSpec* spec = nullptr;
    if (t.fft_create_spec[path](&spec, order, call == Call::forward_scaled ? SCALE_FORWARD_BY_N : SCALE_NONE,
                                HINT_NONE) != STATUS_OK) {
        st.SkipWithError("no record");
        return;
    }
    int buffer_bytes = 0;
    t.fft_get_buffer_size[path](spec, &buffer_bytes);
    Buffer src(bytes, placement), dst(bytes, placement, 64), work(size_t(buffer_bytes), placement);
    ComplexFloat* s = src.as<ComplexFloat>();
    ComplexFloat* d = dst.as<ComplexFloat>();
    void* buffer = call == Call::forward_alloc ? nullptr : work.as<void>();
    const bool inplace = call == Call::inverse_inplace;
    // Planning overwrites the arrays; they are zeroed again before timing.
    FftwPlan reference(fftwf_plan_dft_1d(n, as_fftw(s), as_fftw(inplace ? s : d), inplace ? FFTW_BACKWARD : FFTW_FORWARD,
                                         FFTW_MEASURE));
    std::memset(s, 0, bytes);
    std::memset(d, 0, bytes);
    const auto forward = t.fft_forward[path];
    const auto inverse = t.fft_inverse_inplace[path];
    if (inplace)
        compare(st, bytes, [&] { inverse(s, spec, buffer); }, [&] { fftwf_execute(reference.plan); });
    else
        compare(st, bytes, [&] { forward(s, d, spec, buffer); }, [&] { fftwf_execute(reference.plan); });
    t.fft_free_spec[path](spec);
}

void register_one(const char* name, int path, int order, Placement placement, Call call) {
    const std::string label = std::string(name) + "/" + test::path_name(path) + "/" + placement_name(placement) +
                              "/" + std::to_string(order);
    benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& st) { run(st, path, order, placement, call); })
        ->UseManualTime()
        ->MinTime(0.1);
}

const bool registered = [] {
    // The processor's own path, as the library would select it.
    library_attach(nullptr, 1, nullptr);
    const int own = g_processor_path;
    for (int path : test::available_paths()) {
        const FftTuning& tuning = kFftTuning[path];
        for (Placement placement : {Placement::aligned, Placement::offset}) {
            for (int order = 0; order <= tuning.route_max_order; ++order) {
                register_one("fft_forward", path, order, placement, Call::forward);
                register_one("fft_inverse_inplace", path, order, placement, Call::inverse_inplace);
                if (path != own) continue;
                register_one("fft_forward_alloc", path, order, placement, Call::forward_alloc);
                register_one("fft_forward_scaled", path, order, placement, Call::forward_scaled);
            }
        }
    }
    return true;
}();

}  // namespace
}  // namespace zel32::bench
