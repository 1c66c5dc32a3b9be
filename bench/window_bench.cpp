// The Hann, Hamming and Blackman float windows and the complex Hann window,
// ours per path against two plain loops: multiplying by a precomputed
// window table (the usual way to window a block) and computing each weight
// with cosf. The last label field is the length in elements, 2^6 to 2^20.
//
// The data are zeros, which every weight maps to zeros again: however many
// calls run, none meets a denormal, and neither side's time depends on the
// values. Each run also reports max_err, the worst distance of our weights
// from the closed form in double at that length.
#include <cmath>

#include "harness.h"
#include "reference/window_reference.h"

namespace zel32::bench {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kAlpha = -0.16f;

double hann(int len, int k) { return 0.5 - 0.5 * std::cos(kTwoPi * k / (len - 1)); }
double hamming(int len, int k) { return 0.54 - 0.46 * std::cos(kTwoPi * k / (len - 1)); }
double blackman(int len, int k) {
    const double x = kTwoPi * k / (len - 1), a = kAlpha;
    return (a + 1) / 2 - 0.5 * std::cos(x) - a / 2 * std::cos(2 * x);
}

struct WindowOp {
    const char* name;
    size_t parts;  // floats per element
    Status (*ours)(int path, void* v, int len);
    double (*weight)(int len, int k);
    void (*cosf_loop)(void* v, int len);
    void (*table_loop)(const float* table, void* v, int len);
};

void table_floats(const float* t, void* v, int len) { reference_table_floats(t, static_cast<float*>(v), len); }
void table_complex(const float* t, void* v, int len) {
    reference_table_complex(t, static_cast<ComplexFloat*>(v), len);
}

const WindowOp kOps[] = {
    {"i030_hann_float", 1,
     [](int path, void* v, int len) { return test::table().window_hann_float[path](static_cast<float*>(v), len); },
     hann, [](void* v, int len) { reference_hann_cosf(static_cast<float*>(v), len); }, table_floats},
    {"i032_hamming_float", 1,
     [](int path, void* v, int len) { return test::table().window_hamming_float[path](static_cast<float*>(v), len); },
     hamming, [](void* v, int len) { reference_hamming_cosf(static_cast<float*>(v), len); }, table_floats},
    {"i034_blackman_float", 1,
     [](int path, void* v, int len) {
         return test::table().window_blackman_float[path](static_cast<float*>(v), len, kAlpha);
     },
     blackman, [](void* v, int len) { reference_blackman_cosf(static_cast<float*>(v), len, kAlpha); }, table_floats},
    {"i031_hann_complex", 2,
     [](int path, void* v, int len) {
         return test::table().window_hann_complex[path](static_cast<ComplexFloat*>(v), len);
     },
     hann, [](void* v, int len) { reference_hann_cosf_complex(static_cast<ComplexFloat*>(v), len); }, table_complex},
};

// Our worst distance from the closed form: the window of a vector of ones.
double worst_error(const WindowOp& op, int path, int len) {
    std::vector<float> ones(size_t(len) * op.parts, 1.0f);
    op.ours(path, ones.data(), len);
    double worst = 0;
    for (int k = 0; k < len; ++k) worst = std::max(worst, std::fabs(ones[size_t(k) * op.parts] - op.weight(len, k)));
    return worst;
}

void against_table(const WindowOp& op, benchmark::State& st, int path, size_t len, Placement placement) {
    const size_t bytes = len * op.parts * 4;
    Buffer ours_buf(bytes, placement), ref_buf(bytes, placement), table(len * 4, placement);
    for (size_t k = 0; k < len; ++k) table.as<float>()[k] = static_cast<float>(op.weight(int(len), int(k)));
    compare(st, bytes, [&] { op.ours(path, ours_buf.as(), int(len)); },
            [&] { op.table_loop(table.as<float>(), ref_buf.as(), int(len)); });
    st.counters["max_err"] = worst_error(op, path, int(len));
}

void against_cosf(const WindowOp& op, benchmark::State& st, int path, size_t len, Placement placement) {
    const size_t bytes = len * op.parts * 4;
    Buffer ours_buf(bytes, placement), ref_buf(bytes, placement);
    compare(st, bytes, [&] { op.ours(path, ours_buf.as(), int(len)); }, [&] { op.cosf_loop(ref_buf.as(), int(len)); });
    st.counters["max_err"] = worst_error(op, path, int(len));
}

const bool registered = [] {
    std::vector<size_t> lens;
    for (size_t len = size_t(1) << 6; len <= size_t(1) << 20; len *= 2) lens.push_back(len);
    for (const WindowOp& op : kOps) {
        register_comparisons(std::string(op.name) + "/vs_table", lens,
                             [&op](benchmark::State& st, int path, size_t len, Placement p) {
                                 against_table(op, st, path, len, p);
                             });
        register_comparisons(std::string(op.name) + "/vs_cosf", lens,
                             [&op](benchmark::State& st, int path, size_t len, Placement p) {
                                 against_cosf(op, st, path, len, p);
                             });
    }
    return true;
}();

}  // namespace
}  // namespace zel32::bench
