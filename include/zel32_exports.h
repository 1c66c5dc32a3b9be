/*
 * The one list of the library's exports. Every other view of the interface
 * (declarations, dispatch table, stubs, .def file, version script) is
 * generated from it by defining ZEL32_EXPORT before including this file.
 *
 * ZEL32_EXPORT(ordinal, name, routine, return type, (parameters), (arguments))
 *
 * Ordinals never change: they follow the names, skipping i011 and i012.
 *
 * The comment above each row says what the export computes and the statuses
 * it returns, in the order its checks are made; a call that fails a check
 * writes nothing (unless its comment says otherwise). Every count is in
 * elements, every len in bytes.
 */
// A block of size bytes aligned to 32 bytes, for i002 to free; NULL if size < 1 or no memory is left.
ZEL32_EXPORT(1, i001, malloc_aligned, void*, (int size), (size))
// Frees a block from i001; NULL is ignored.
ZEL32_EXPORT(2, i002, free_aligned, void, (void* block), (block))
// dst[k] = src[k] for len bytes (the ranges must not overlap, except src == dst).
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (len < 1).
ZEL32_EXPORT(3, i003, copy_bytes, Status, (const void* src, void* dst, int len), (src, dst, len))
// dst[k] = src[k] for count floats, bit for bit (no overlap, except src == dst).
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(4, i004, copy_floats, Status, (const float* src, float* dst, int count), (src, dst, count))
// dst[k] = src[k] for count complex floats, bit for bit (no overlap, except src == dst).
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(5, i005, copy_complex, Status, (const ComplexFloat* src, ComplexFloat* dst, int count), (src, dst, count))
// Sets len bytes of dst to the low byte of value.
// STATUS_NULL_POINTER (dst NULL), STATUS_BAD_SIZE (len < 1).
ZEL32_EXPORT(6, i006, set_bytes, Status, (int value, void* dst, int len), (value, dst, len))
// dst[k] = src[k].re, bit for bit.
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(7, i007, extract_real_parts, Status, (const ComplexFloat* src, float* dst, int count), (src, dst, count))
// re[k] = src[k].re, im[k] = src[k].im, bit for bit.
// STATUS_NULL_POINTER (src, re or im NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(8, i008, split_complex, Status, (const ComplexFloat* src, float* re, float* im, int count), (src, re, im, count))
// dst[k] = {re[k], im[k]}; either of re and im may be NULL, its part then +0.0.
// STATUS_NULL_POINTER (dst NULL), STATUS_BAD_SIZE (count < 1), STATUS_NULL_POINTER (re and im both NULL).
ZEL32_EXPORT(9, i009, join_complex, Status, (const float* re, const float* im, ComplexFloat* dst, int count), (re, im, dst, count))
// dst[k] = src[k] * 2^-scale (scale clamped to -96..126), rounded once by the caller's rounding mode.
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(10, i010, int32_to_float_scaled, Status, (const int32_t* src, float* dst, int count, int scale), (src, dst, count, scale))
// dst[k] = src[k] * 2^-scale rounded by mode (RoundMode; any other value: half away), saturated to int32.
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(11, i013, float_to_int32_scaled, Status, (const float* src, int32_t* dst, int count, RoundMode mode, int scale), (src, dst, count, mode, scale))
// dst[k] = a[k] + b[k].
// STATUS_NULL_POINTER (a, b or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(12, i014, add_floats, Status, (const float* a, const float* b, float* dst, int count), (a, b, dst, count))
// srcdst[k] += src[k].
// STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(13, i015, add_floats_inplace, Status, (const float* src, float* srcdst, int count), (src, srcdst, count))
// srcdst[k] += value; a value of +0.0 or -0.0 leaves srcdst as it was.
// STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(14, i016, add_constant_inplace, Status, (float value, float* srcdst, int count), (value, srcdst, count))
// srcdst[k] += src[k], complex. STATUS_BAD_SIZE (count < 1),
// STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count >= 2^30).
ZEL32_EXPORT(15, i017, add_complex_inplace, Status, (const ComplexFloat* src, ComplexFloat* srcdst, int count), (src, srcdst, count))
// srcdst[k] *= value; a value of 1 leaves srcdst as it was, 0 (either sign) sets every element to +0.0.
// STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(16, i018, scale_floats_inplace, Status, (float value, float* srcdst, int count), (value, srcdst, count))
// srcdst[k] *= (re + i im), a full complex product even for (1, 0).
// STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(17, i019, scale_complex_inplace, Status, (float re, float im, ComplexFloat* srcdst, int count), (re, im, srcdst, count))
// srcdst[k] *= value in double; a value of 1 leaves srcdst as it was, 0 (either sign) gives +0.0.
// STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(18, i020, scale_doubles_inplace, Status, (double value, double* srcdst, int count), (value, srcdst, count))
// srcdst[k] *= src[k].
// STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(19, i021, multiply_floats_inplace, Status, (const float* src, float* srcdst, int count), (src, srcdst, count))
// srcdst[k] *= src[k], complex, without conjugation.
// STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(20, i022, multiply_complex_inplace, Status, (const ComplexFloat* src, ComplexFloat* srcdst, int count), (src, srcdst, count))
// srcdst[k] += src[k] * value; overlapping arrays are worked in index order.
// STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(21, i023, add_scaled_inplace, Status, (const float* src, float value, float* srcdst, int count), (src, value, srcdst, count))
// dst[k] = |src[k]| (the sign bit cleared).
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(22, i024, abs_floats, Status, (const float* src, float* dst, int count), (src, dst, count))
// dst[k] = sqrt(re^2 + im^2) of src[k].
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(23, i025, complex_magnitude, Status, (const ComplexFloat* src, float* dst, int count), (src, dst, count))
// *result = the largest element (always one of the elements).
// STATUS_NULL_POINTER (src or result NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(24, i026, find_max, Status, (const float* src, int count, float* result), (src, count, result))
// *result = the smallest element (always one of the elements).
// STATUS_NULL_POINTER (src or result NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(25, i027, find_min, Status, (const float* src, int count, float* result), (src, count, result))
// *result = the mean; HINT_FAST lets the SIMD paths sum in single precision (faster, can overflow),
// any other hint sums accurately. STATUS_NULL_POINTER (src or result NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(26, i028, compute_mean, Status, (const float* src, int count, float* result, AlgorithmHint hint), (src, count, result, hint))
// magnitude[k] as i025, phase[k] = atan2(im, re); each half runs even if the other fails.
// STATUS_NULL_POINTER (src or magnitude NULL), STATUS_BAD_SIZE (count < 1), STATUS_NULL_POINTER (phase NULL).
ZEL32_EXPORT(27, i029, cartesian_to_polar, Status, (const ComplexFloat* src, float* magnitude, float* phase, int count), (src, magnitude, phase, count))
// dst[k] = src[k] rounded to float; values beyond the float range give -FLT_MAX or +FLT_MAX.
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(49, i051, double_to_float_saturate, Status, (const double* src, float* dst, int count), (src, dst, count))
// *result = sum of a[k] * b[k].
// STATUS_NULL_POINTER (a, b or result NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(50, i052, dot_product, Status, (const float* a, const float* b, int count, float* result), (a, b, count, result))
