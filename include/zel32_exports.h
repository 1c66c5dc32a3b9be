/*
 * The one list of the library's exports. Every other view of the interface
 * (declarations, dispatch table, stubs, .def file, version script) is
 * generated from it by defining ZEL32_EXPORT before including this file.
 *
 * ZEL32_EXPORT(ordinal, name, routine, return type, (parameters), (arguments))
 *
 * Ordinals never change: they follow the names, skipping i011 and i012.
 */
ZEL32_EXPORT(1, i001, malloc_aligned, void*, (int size), (size))
ZEL32_EXPORT(2, i002, free_aligned, void, (void* block), (block))
ZEL32_EXPORT(3, i003, copy_bytes, Status, (const void* src, void* dst, int len), (src, dst, len))
ZEL32_EXPORT(4, i004, copy_floats, Status, (const float* src, float* dst, int count), (src, dst, count))
ZEL32_EXPORT(5, i005, copy_complex, Status, (const ComplexFloat* src, ComplexFloat* dst, int count), (src, dst, count))
ZEL32_EXPORT(6, i006, set_bytes, Status, (int value, void* dst, int len), (value, dst, len))
ZEL32_EXPORT(7, i007, extract_real_parts, Status, (const ComplexFloat* src, float* dst, int count), (src, dst, count))
ZEL32_EXPORT(8, i008, split_complex, Status, (const ComplexFloat* src, float* re, float* im, int count), (src, re, im, count))
ZEL32_EXPORT(9, i009, join_complex, Status, (const float* re, const float* im, ComplexFloat* dst, int count), (re, im, dst, count))
ZEL32_EXPORT(10, i010, int32_to_float_scaled, Status, (const int32_t* src, float* dst, int count, int scale), (src, dst, count, scale))
ZEL32_EXPORT(11, i013, float_to_int32_scaled, Status, (const float* src, int32_t* dst, int count, RoundMode mode, int scale), (src, dst, count, mode, scale))
ZEL32_EXPORT(12, i014, add_floats, Status, (const float* a, const float* b, float* dst, int count), (a, b, dst, count))
ZEL32_EXPORT(13, i015, add_floats_inplace, Status, (const float* src, float* srcdst, int count), (src, srcdst, count))
ZEL32_EXPORT(14, i016, add_constant_inplace, Status, (float value, float* srcdst, int count), (value, srcdst, count))
ZEL32_EXPORT(15, i017, add_complex_inplace, Status, (const ComplexFloat* src, ComplexFloat* srcdst, int count), (src, srcdst, count))
ZEL32_EXPORT(16, i018, scale_floats_inplace, Status, (float value, float* srcdst, int count), (value, srcdst, count))
ZEL32_EXPORT(17, i019, scale_complex_inplace, Status, (float re, float im, ComplexFloat* srcdst, int count), (re, im, srcdst, count))
ZEL32_EXPORT(18, i020, scale_doubles_inplace, Status, (double value, double* srcdst, int count), (value, srcdst, count))
ZEL32_EXPORT(19, i021, multiply_floats_inplace, Status, (const float* src, float* srcdst, int count), (src, srcdst, count))
ZEL32_EXPORT(20, i022, multiply_complex_inplace, Status, (const ComplexFloat* src, ComplexFloat* srcdst, int count), (src, srcdst, count))
ZEL32_EXPORT(21, i023, add_scaled_inplace, Status, (const float* src, float value, float* srcdst, int count), (src, value, srcdst, count))
ZEL32_EXPORT(22, i024, abs_floats, Status, (const float* src, float* dst, int count), (src, dst, count))
ZEL32_EXPORT(23, i025, complex_magnitude, Status, (const ComplexFloat* src, float* dst, int count), (src, dst, count))
ZEL32_EXPORT(24, i026, find_max, Status, (const float* src, int count, float* result), (src, count, result))
ZEL32_EXPORT(25, i027, find_min, Status, (const float* src, int count, float* result), (src, count, result))
ZEL32_EXPORT(26, i028, compute_mean, Status, (const float* src, int count, float* result, AlgorithmHint hint), (src, count, result, hint))
ZEL32_EXPORT(27, i029, cartesian_to_polar, Status, (const ComplexFloat* src, float* magnitude, float* phase, int count), (src, magnitude, phase, count))
// Low-pass FIR taps (window method, exactly symmetric, unit DC gain if normalize != 0), 0 < cutoff < 0.5;
// STATUS_NULL_POINTER (taps null, no memory), STATUS_BAD_SIZE (len < 5, cutoff out of range or NaN, zero gain).
ZEL32_EXPORT(44, i046, design_fir_lowpass, Status, (double cutoff, double* taps, int len, WindowType window, int normalize), (cutoff, taps, len, window, normalize))
// Band-pass FIR taps between low and high, 0 < low < high < 0.5, unit gain at the band centre if
// normalize != 0; the statuses of i046.
ZEL32_EXPORT(45, i047, design_fir_bandpass, Status, (double low, double high, double* taps, int len, WindowType window, int normalize), (low, high, taps, len, window, normalize))
ZEL32_EXPORT(49, i051, double_to_float_saturate, Status, (const double* src, float* dst, int count), (src, dst, count))
ZEL32_EXPORT(50, i052, dot_product, Status, (const float* a, const float* b, int count, float* result), (a, b, count, result))
