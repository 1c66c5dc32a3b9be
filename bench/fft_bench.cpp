// Complex FFT, ours per path against FFTW's single-precision plans of the
// same length and placement (FFTW_MEASURE up to 2^20 points, FFTW_ESTIMATE
// above, planned once outside the timing), orders 0 to each path's medium
// limit, and the large orders up to 2^24 on the SSE2 and SSE4.1 paths:
//   fft_forward          i039 out of place, caller's work buffer
//   fft_inverse_inplace  i040 in place, caller's work buffer
// and on the processor's own path what a caller pays for convenience:
//   fft_forward_alloc    i039 without a buffer (one allocation per call)
//   fft_forward_scaled   i039 with SCALE_FORWARD_BY_N (FFTW unscaled)
// Large transforms are bound by memory traffic; for them the counter
// "sweeps" is our time over that of a plain copy of the same 8N bytes
// (memcpy between two other arrays), timed in the same rounds: how many
// passes over the array the transform costs.
// The data are zeros: a transform's time does not depend on its values
// (there are no subnormals to meet), and zeros stay zeros however many
// calls run. FFTW is a benchmark reference only; the library never links it.
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "fft/fft.h"
#include "fft/tuning.h"
#include "frame/cpu.h"
#include "fftw_plan.h"
#include "harness.h"

namespace zel32::bench {
namespace {

fftwf_complex* as_fftw(ComplexFloat* p) { return reinterpret_cast<fftwf_complex*>(p); }

enum class Call { forward, inverse_inplace, forward_alloc, forward_scaled };

// Measured plans up to this order; above it FFTW would take minutes to
// plan, and its estimated plans are what a caller would use.
constexpr int kMeasureMaxOrder = 20;
// The large orders benchmarked, from above the medium limit.
constexpr int kLargeMaxOrder = 24;

// Rounds of a large order: each round runs ours, FFTW and the copy once
// (their order rotating), and the counters are the medium ratios.
int large_rounds(int order) { return order <= 20 ? 40 : order <= 22 ? 16 : 8; }

template <typename Fn>
double time_call(Fn& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The harness's comparison plus the copy: ratio = ours / FFTW and sweeps =
// ours / memcpy of the same bytes, medians over the rounds.
template <typename Ours, typename Ref>
void compare_large(benchmark::State& st, size_t bytes, Ours ours, Ref ref) {
    Buffer from(bytes, Placement::aligned), to(bytes, Placement::aligned);
    auto copy = [&] { std::memcpy(to.as<void>(), from.as<void>(), bytes); };
    ours();
    ref();
    copy();
    std::vector<double> ratios, sweeps;
    double ours_total = 0;
    int turn = 0;
    for (auto _ : st) {
        double t[3];
        for (int i = 0; i < 3; ++i) {
            const int which = (turn + i) % 3;
            t[which] = which == 0 ? time_call(ours) : which == 1 ? time_call(ref) : time_call(copy);
        }
        ++turn;
        ours_total += t[0];
        ratios.push_back(t[0] / t[1]);
        sweeps.push_back(t[0] / t[2]);
        st.SetIterationTime(t[0] + t[1] + t[2]);
    }
    st.counters["ratio"] = median(ratios);
    st.counters["sweeps"] = median(sweeps);
    st.counters["ours_ms"] = 1e3 * ours_total / double(st.iterations());
    st.counters["ours_GBps"] = benchmark::Counter(double(bytes) * double(st.iterations()) / ours_total / 1e9);
}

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
                                         order <= kMeasureMaxOrder ? FFTW_MEASURE : FFTW_ESTIMATE));
    std::memset(s, 0, bytes);
    std::memset(d, 0, bytes);
    const auto forward = t.fft_forward[path];
    const auto inverse = t.fft_inverse_inplace[path];
    const bool large = order > kFftTuning[path].FFT_MEDIUM_MAX_ORDER;
    if (inplace && large)
        compare_large(st, bytes, [&] { inverse(s, spec, buffer); }, [&] { fftwf_execute(reference.plan); });
    else if (large)
        compare_large(st, bytes, [&] { forward(s, d, spec, buffer); }, [&] { fftwf_execute(reference.plan); });
    else if (inplace)
        compare(st, bytes, [&] { inverse(s, spec, buffer); }, [&] { fftwf_execute(reference.plan); });
    else
        compare(st, bytes, [&] { forward(s, d, spec, buffer); }, [&] { fftwf_execute(reference.plan); });
    t.fft_free_spec[path](spec);
}

void register_one(const char* name, int path, int order, Placement placement, Call call) {
    const std::string label = std::string(name) + "/" + test::path_name(path) + "/" + placement_name(placement) +
                              "/" + std::to_string(order);
    benchmark::internal::Benchmark* b =
        benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& st) { run(st, path, order, placement, call); })
            ->UseManualTime();
    if (order > kFftTuning[path].FFT_MEDIUM_MAX_ORDER) b->Iterations(large_rounds(order));
    else b->MinTime(0.1);
}

const bool registered = [] {
    // The processor's own path, as the library would select it.
    library_attach(nullptr, 1, nullptr);
    const int own = g_processor_path;
    for (int path : test::available_paths()) {
        const FftTuning& tuning = kFftTuning[path];
        // Every path up to its medium limit; the large orders on the SSE2
        // path and on the SSE4.1 path (which the newer processors run).
        const bool large = path == PATH_SSE2 || path == PATH_SSE41;
        const int last = large ? kLargeMaxOrder : tuning.FFT_MEDIUM_MAX_ORDER;
        for (Placement placement : {Placement::aligned, Placement::offset}) {
            for (int order = 0; order <= last; ++order) {
                register_one("fft_forward", path, order, placement, Call::forward);
                register_one("fft_inverse_inplace", path, order, placement, Call::inverse_inplace);
                if (path != own || order > tuning.FFT_MEDIUM_MAX_ORDER) continue;
                register_one("fft_forward_alloc", path, order, placement, Call::forward_alloc);
                register_one("fft_forward_scaled", path, order, placement, Call::forward_scaled);
            }
        }
    }
    return true;
}();

}  // namespace
}  // namespace zel32::bench
