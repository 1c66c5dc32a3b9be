// Real FFT, ours per path against FFTW's single-precision real plans of the
// same length and placement (FFTW_MEASURE up to 2^20 points, FFTW_ESTIMATE
// above; planned once outside the timing), orders 4 to 24 where the path
// transforms them:
//   real_forward          i044 out of place / r2c out of place
//   real_forward_inplace  i044 in place / r2c in place (its N + 2 floats)
//   real_inverse          i045 out of place / c2r out of place keeping its
//                         input (FFTW_PRESERVE_INPUT), as ours does
//   real_inverse_inplace  i045 in place / c2r in place
// with a caller's work buffer, and on every path the record's creation:
//   real_create           i041 + i042 / an FFTW_ESTIMATE r2c plan + destroy
// The data are zeros: a transform's time does not depend on its values,
// and zeros stay zeros however many calls run. FFTW is a benchmark
// reference only; the library never links it.
#include <fftw3.h>

#include "fft/real/real_fft.h"
#include "fft/real/real_tuning.h"
#include "fftw_plan.h"
#include "harness.h"

namespace zel32::bench {
namespace {

constexpr int kFirstOrder = 4;
constexpr int kLastOrder = 24;
constexpr int kLastMeasuredOrder = 20;

enum class Call { forward, forward_inplace, inverse, inverse_inplace };

fftwf_complex* as_complex(float* p) { return reinterpret_cast<fftwf_complex*>(p); }

// FFTW's plan of the same call: r2c or c2r, in place over N + 2 floats.
fftwf_plan fftw_plan_for(Call call, int n, float* src, float* dst, unsigned flags) {
    switch (call) {
        case Call::forward: return fftwf_plan_dft_r2c_1d(n, src, as_complex(dst), flags);
        case Call::forward_inplace: return fftwf_plan_dft_r2c_1d(n, src, as_complex(src), flags);
        case Call::inverse: return fftwf_plan_dft_c2r_1d(n, as_complex(src), dst, flags | FFTW_PRESERVE_INPUT);
        default: return fftwf_plan_dft_c2r_1d(n, as_complex(src), src, flags);
    }
}

void run(benchmark::State& st, int path, int order, Placement placement, Call call) {
    const int n = 1 << order;
    const size_t bytes = size_t(n + 2) * sizeof(float);
    const DispatchTable& t = test::table();
    RealFftSpec* spec = nullptr;
    if (t.real_fft_create_spec[path](&spec, order, SCALE_NONE, HINT_NONE) != STATUS_OK) {
        st.SkipWithError("no record");
        return;
    }
    int buffer_bytes = 0;
    t.real_fft_get_buffer_size[path](spec, &buffer_bytes);
    Buffer src(bytes, placement), dst(bytes, placement, 64), work(size_t(buffer_bytes), placement);
    float* s = src.as<float>();
    float* d = dst.as<float>();
    const unsigned flags = order <= kLastMeasuredOrder ? FFTW_MEASURE : FFTW_ESTIMATE;
    // Planning overwrites the arrays; they are zeroed again before timing.
    FftwPlan reference(fftw_plan_for(call, n, s, d, flags));
    std::memset(s, 0, bytes);
    std::memset(d, 0, bytes);
    const bool inplace = call == Call::forward_inplace || call == Call::inverse_inplace;
    const auto ours = (call == Call::forward || call == Call::forward_inplace) ? t.real_fft_forward[path]
                                                                                : t.real_fft_inverse[path];
    float* out = inplace ? s : d;
    compare(st, size_t(n) * sizeof(float), [&] { ours(s, out, spec, work.as<void>()); },
            [&] { fftwf_execute(reference.plan); });
    t.real_fft_free_spec[path](spec);
}

// Creating and freeing a record against planning and destroying an
// FFTW_ESTIMATE plan of the same length.
void run_create(benchmark::State& st, int path, int order) {
    const int n = 1 << order;
    const DispatchTable& t = test::table();
    Buffer src(size_t(n + 2) * sizeof(float), Placement::aligned), dst(size_t(n + 2) * sizeof(float),
                                                                        Placement::aligned);
    RealFftSpec* probe = nullptr;
    if (t.real_fft_create_spec[path](&probe, order, SCALE_NONE, HINT_NONE) != STATUS_OK) {
        st.SkipWithError("no record");
        return;
    }
    t.real_fft_free_spec[path](probe);
    compare(
        st, size_t(n) * sizeof(float),
        [&] {
            RealFftSpec* spec = nullptr;
            t.real_fft_create_spec[path](&spec, order, SCALE_NONE, HINT_NONE);
            t.real_fft_free_spec[path](spec);
        },
        [&] {
            fftwf_plan p = fftwf_plan_dft_r2c_1d(n, src.as<float>(), as_complex(dst.as<float>()), FFTW_ESTIMATE);
            fftwf_destroy_plan(p);
        });
}

std::string label_of(const char* name, int path, int order, const char* placement) {
    return std::string(name) + "/" + test::path_name(path) + "/" + placement + "/" + std::to_string(order);
}

const bool registered = [] {
    static const struct {
        const char* name;
        Call call;
    } kCalls[] = {{"real_forward", Call::forward},
                  {"real_forward_inplace", Call::forward_inplace},
                  {"real_inverse", Call::inverse},
                  {"real_inverse_inplace", Call::inverse_inplace}};
    for (int path : test::available_paths()) {
        const int top = kLastOrder;
        for (int order = kFirstOrder; order <= top; ++order) {
            for (Placement placement : {Placement::aligned, Placement::offset}) {
                for (const auto& c : kCalls) {
                    const Call call = c.call;
                    benchmark::RegisterBenchmark(label_of(c.name, path, order, placement_name(placement)).c_str(),
                                                 [=](benchmark::State& st) { run(st, path, order, placement, call); })
                        ->UseManualTime()
                        ->MinTime(0.1);
                }
            }
            benchmark::RegisterBenchmark(label_of("real_create", path, order, "aligned").c_str(),
                                         [=](benchmark::State& st) { run_create(st, path, order); })
                ->UseManualTime()
                ->MinTime(0.1);
        }
    }
    return true;
}();

}  // namespace
}  // namespace zel32::bench
