// Split/join and conversions, ours per path against the auto-vectorised
// plain loops (and, for float to int32, the same loop rounding with
// lrintf). The size is that of the larger array of a call.
#include "harness.h"
#include "reference/convert_reference.h"

namespace zel32::bench {
namespace {

// Values in range with fractions, so the conversions round.
void fill_floats(float* x, size_t n) {
    // The values repeat every 2001 elements and span -1370 to 1370, so after the scaling by 0.25
    // in float_to_int they stay within about 343 of zero, far inside the int32 range. For example
    // i = 1003 gives 3 * 1.37 = 4.11, which scales to about 1.03.
    for (size_t i = 0; i < n; ++i) x[i] = float(int(i % 2001) - 1000) * 1.37f;
}

// A complex element takes 8 bytes and yields one 4-byte float, hence the half-size destination:
// 1024 bytes make n = 128 elements and 512 bytes of output. Both sides share the two buffers, and
// compare swaps their order each round so that neither always finds the caches already warm.
void extract(benchmark::State& st, int path, size_t bytes, Placement placement) {
    Buffer src(bytes, placement), dst(bytes / 2, placement);
    const int n = int(bytes / 8);
    fill_floats(src.as<float>(), 2 * size_t(n));
    compare(st, bytes, [&] { test::table().extract_real_parts[path](src.as<ComplexFloat>(), dst.as<float>(), n); },
            [&] { reference_extract_real_parts(src.as<ComplexFloat>(), dst.as<float>(), n); });
}

void split(benchmark::State& st, int path, size_t bytes, Placement placement) {
    Buffer src(bytes, placement), re(bytes / 2, placement), im(bytes / 2, placement);
    const int n = int(bytes / 8);
    // fill_floats counts floats, not complex elements, so the count is doubled to cover real and
    // imaginary parts.
    fill_floats(src.as<float>(), 2 * size_t(n));
    compare(st, bytes,
            [&] { test::table().split_complex[path](src.as<ComplexFloat>(), re.as<float>(), im.as<float>(), n); },
            [&] { reference_split_complex(src.as<ComplexFloat>(), re.as<float>(), im.as<float>(), n); });
}

// Here the destination is the larger array, so it takes the full size and each input gets half of
// it.
void join(benchmark::State& st, int path, size_t bytes, Placement placement) {
    Buffer re(bytes / 2, placement), im(bytes / 2, placement), dst(bytes, placement);
    const int n = int(bytes / 8);
    fill_floats(re.as<float>(), size_t(n));
    fill_floats(im.as<float>(), size_t(n));
    compare(st, bytes,
            [&] { test::table().join_complex[path](re.as<float>(), im.as<float>(), dst.as<ComplexFloat>(), n); },
            [&] { reference_join_complex(re.as<float>(), im.as<float>(), dst.as<ComplexFloat>(), n); });
}

void int_to_float(benchmark::State& st, int path, size_t bytes, Placement placement) {
    Buffer src(bytes, placement), dst(bytes, placement);
    const int n = int(bytes / 4);
    for (int i = 0; i < n; ++i) src.as<int32_t>()[i] = i * 40503 - 1000000;
    // The library takes an exponent and the reference a factor: 3 stands for 2^-3 = 0.125. Change
    // both together, or the two sides do different work.
    compare(st, bytes, [&] { test::table().int32_to_float_scaled[path](src.as<int32_t>(), dst.as<float>(), n, 3); },
            [&] { reference_int32_to_float(src.as<int32_t>(), dst.as<float>(), n, 0.125f); });
}

// mode 0 against the truncating loop, mode 1 against the lrintf loop; both
// scaled by 2^-2.
template <int Mode, bool Lrintf>
void float_to_int(benchmark::State& st, int path, size_t bytes, Placement placement) {
    Buffer src(bytes, placement), dst(bytes, placement);
    const int n = int(bytes / 4);
    fill_floats(src.as<float>(), size_t(n));
    compare(st, bytes,
            [&] { test::table().float_to_int32_scaled[path](src.as<float>(), dst.as<int32_t>(), n, Mode, 2); },
            [&] {
                // Lrintf is a template argument, so the choice is constant within each
                // instantiation. The two loops may round differently from Mode; that is harmless
                // because compare measures time and never looks at the outputs.
                if (Lrintf) {
                    reference_float_to_int32_lrintf(src.as<float>(), dst.as<int32_t>(), n, 0.25f);
                } else {
                    reference_float_to_int32_trunc(src.as<float>(), dst.as<int32_t>(), n, 0.25f);
                }
            });
}

void double_to_float(benchmark::State& st, int path, size_t bytes, Placement placement) {
    Buffer src(bytes, placement), dst(bytes / 2, placement);
    const int n = int(bytes / 8);
    // Every seventh value lies far beyond the float range, so the saturating case is exercised
    // along with ordinary rounding: i = 0 gives -499.3e300, i = 1 gives -498.3. The fraction .3
    // keeps the second factor from ever being zero, so each scaled value really is out of range.
    for (int i = 0; i < n; ++i) src.as<double>()[i] = (i % 7 == 0 ? 1e300 : 1.0) * (double(i % 999) - 499.3);
    compare(st, bytes, [&] { test::table().double_to_float_saturate[path](src.as<double>(), dst.as<float>(), n); },
            [&] { reference_double_to_float(src.as<double>(), dst.as<float>(), n); });
}

const bool registered = [] {
    // Steps of 4 from 2^10 to 2^24 bytes give eight sizes.
    const auto sizes = byte_sizes(1024, size_t(16) << 20);
    register_comparisons("extract_real_parts", sizes, extract);
    register_comparisons("split_complex", sizes, split);
    register_comparisons("join_complex", sizes, join);
    register_comparisons("int32_to_float_scaled", sizes, int_to_float);
    // In these labels tz, ne and ha go with modes 0, 1 and 2, and the ending names the reference
    // loop. Keep the label and the template arguments in step, since nothing checks them against
    // each other.
    register_comparisons("float_to_int32_scaled_tz_vs_cast", sizes, float_to_int<0, false>);
    register_comparisons("float_to_int32_scaled_tz_vs_lrintf", sizes, float_to_int<0, true>);
    register_comparisons("float_to_int32_scaled_ne_vs_cast", sizes, float_to_int<1, false>);
    register_comparisons("float_to_int32_scaled_ne_vs_lrintf", sizes, float_to_int<1, true>);
    register_comparisons("float_to_int32_scaled_ha_vs_lrintf", sizes, float_to_int<2, true>);
    register_comparisons("double_to_float_saturate", sizes, double_to_float);
    return true;
}();

}  // namespace
}  // namespace zel32::bench
