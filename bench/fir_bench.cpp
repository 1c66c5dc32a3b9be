// FIR filtering, ours (i050) per path against liquid-dsp's filters of the
// same taps and rates, in the same process; the figure is the median ratio
// of our time to liquid's for the same outputs (below 1: faster), and
// ours_Msps our output samples per second:
//   fir_single/T        single rate, blocks of 4096 (overlap-save from 64
//                       taps) against firfilt_rrrf
//   fir_decim/D         U 1, T = 24 D, against firdecim_rrrf
//   fir_interp/U        D 1, T = 24 U, against firinterp_rrrf
//   fir_resamp/U:D      T = 24 U (semi-length 12 per phase), against
//                       rresamp_rrrf of the same taps
// about 4096 outputs a call; and ours against ours on the processor's own
// path:
//   fir_fft_vs_direct/T overlap-save against the direct form over the same
//                       blocks of 4096 (below 1: overlap-save is faster),
//                       to place the crossover.
// liquid-dsp is a benchmark reference only; the library never links it.
#include <liquid/liquid.h>

#include <random>
#include <string>
#include <vector>

#include "fir/filter/filter.h"
#include "fir/fir_filter_support.h"
#include "fir/state/state.h"
#include "frame/cpu.h"
#include "harness.h"

namespace zel32::bench {
namespace {

using test::random_floats;

struct OurState {
    FirState* s = nullptr;
    int path;
    OurState(int p, std::vector<float>& h, int U, int D) : path(p) {
        test::table().fir_create_state[path](&s, h.data(), int(h.size()), U, 0, D, 0, nullptr);
    }
    ~OurState() {
        if (s != nullptr) test::table().fir_free_state[path](s);
    }
    OurState(const OurState&) = delete;
    OurState& operator=(const OurState&) = delete;
};

constexpr int kOutputs = 4096;

enum class Kind { single, decim, interp, resamp, fft_vs_direct };

void run(benchmark::State& st, int path, Kind kind, int T, int U, int D) {
    std::vector<float> h = random_floats(size_t(T), 1);
    OurState ours(path, h, U, D);
    if (ours.s == nullptr) {
        st.SkipWithError("no state");
        return;
    }
    // Calls of `count` (count*D inputs, count*U outputs), about 4096 outputs.
    const int count = kind == Kind::single || kind == Kind::fft_vs_direct ? kOutputs : (kOutputs + U - 1) / U;
    const size_t outputs = size_t(count) * size_t(U);
    std::vector<float> x = random_floats(size_t(count) * size_t(D), 2);
    std::vector<float> y(outputs), z(outputs);
    const auto filter = test::table().fir_filter_block[path];
    auto mine = [&] { filter(x.data(), y.data(), count, ours.s); };
    const size_t bytes = outputs * 4;
    switch (kind) {
    case Kind::single: {
        firfilt_rrrf q = firfilt_rrrf_create(h.data(), unsigned(T));
        compare(st, bytes, mine, [&] { firfilt_rrrf_execute_block(q, x.data(), unsigned(count), z.data()); });
        firfilt_rrrf_destroy(q);
        break;
    }
    case Kind::decim: {
        firdecim_rrrf q = firdecim_rrrf_create(unsigned(D), h.data(), unsigned(T));
        compare(st, bytes, mine, [&] { firdecim_rrrf_execute_block(q, x.data(), unsigned(count), z.data()); });
        firdecim_rrrf_destroy(q);
        break;
    }
    case Kind::interp: {
        firinterp_rrrf q = firinterp_rrrf_create(unsigned(U), h.data(), unsigned(T));
        compare(st, bytes, mine, [&] { firinterp_rrrf_execute_block(q, x.data(), unsigned(count), z.data()); });
        firinterp_rrrf_destroy(q);
        break;
    }
    case Kind::resamp: {
        rresamp_rrrf q = rresamp_rrrf_create(unsigned(U), unsigned(D), unsigned(T / (2 * U)), h.data());
        compare(st, bytes, mine, [&] { rresamp_rrrf_execute_block(q, x.data(), unsigned(count), z.data()); });
        rresamp_rrrf_destroy(q);
        break;
    }
    case Kind::fft_vs_direct: {
        // A second state without its FFT length runs the direct form at
        // every count.
        OurState direct(path, h, 1, 1);
        direct.s->fft_length = -1;
        compare(st, bytes, mine, [&] { filter(x.data(), z.data(), count, direct.s); });
        break;
    }
    }
    st.counters["ours_Msps"] = st.counters["ours_GBps"].value * 1e3 / 4;
}

void register_one(const std::string& name, int path, Kind kind, int T, int U, int D) {
    const std::string label = name + "/" + test::path_name(path);
    benchmark::RegisterBenchmark(label.c_str(), [=](benchmark::State& st) { run(st, path, kind, T, U, D); })
        ->UseManualTime()
        ->MinTime(0.1);
}

const bool registered = [] {
    library_attach(nullptr, 1, nullptr);
    const int own = g_processor_path;
    for (int path : test::available_paths()) {
        for (int T : {8, 32, 63, 64, 256, 1024})
            register_one("fir_single/" + std::to_string(T), path, Kind::single, T, 1, 1);
        for (int D : {2, 4}) register_one("fir_decim/" + std::to_string(D), path, Kind::decim, 24 * D, 1, D);
        for (int U : {2, 4}) register_one("fir_interp/" + std::to_string(U), path, Kind::interp, 24 * U, U, 1);
        for (auto [U, D] : {std::pair{2, 3}, std::pair{3, 2}, std::pair{147, 160}}) {
            register_one("fir_resamp/" + std::to_string(U) + ":" + std::to_string(D), path, Kind::resamp, 24 * U, U, D);
        }
        if (path == own) {
            for (int T : {64, 80, 96, 128, 160, 192, 256})
                register_one("fir_fft_vs_direct/" + std::to_string(T), path, Kind::fft_vs_direct, T, 1, 1);
        }
    }
    return true;
}();

}  // namespace
}  // namespace zel32::bench
