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
// Hann window in place: element k times 0.5 - 0.5 cos(2 pi k / (len - 1)).
// STATUS_NULL_POINTER, then STATUS_BAD_SIZE for len < 3.
ZEL32_EXPORT(28, i030, window_hann_float, Status, (float* srcdst, int len), (srcdst, len))
// Hann window in place on complex elements, both parts by the same weight.
// STATUS_NULL_POINTER, then STATUS_BAD_SIZE for len < 3.
ZEL32_EXPORT(29, i031, window_hann_complex, Status, (ComplexFloat* srcdst, int len), (srcdst, len))
// Hamming window in place: element k times 0.54 - 0.46 cos(2 pi k / (len - 1)).
// STATUS_NULL_POINTER, then STATUS_BAD_SIZE for len < 3.
ZEL32_EXPORT(30, i032, window_hamming_float, Status, (float* srcdst, int len), (srcdst, len))
// Hamming window in place on complex elements, both parts by the same weight.
// STATUS_NULL_POINTER, then STATUS_BAD_SIZE for len < 3.
ZEL32_EXPORT(31, i033, window_hamming_complex, Status, (ComplexFloat* srcdst, int len), (srcdst, len))
// Blackman window in place: (alpha + 1)/2 - 0.5 cos x - (alpha/2) cos 2x, x = 2 pi k / (len - 1)
// (alpha -0.16 is the classical window). STATUS_NULL_POINTER, then STATUS_BAD_SIZE for len < 3.
ZEL32_EXPORT(32, i034, window_blackman_float, Status, (float* srcdst, int len, float alpha), (srcdst, len, alpha))
// Blackman window in place on complex elements, both parts by the same weight.
// STATUS_NULL_POINTER, then STATUS_BAD_SIZE for len < 3.
ZEL32_EXPORT(33, i035, window_blackman_complex, Status, (ComplexFloat* srcdst, int len, float alpha), (srcdst, len, alpha))
// Creates an FftSpec for complex transforms of 2^order points with a scaling flag (the hint is kept, unread):
// STATUS_NULL_POINTER, STATUS_BAD_ORDER (order outside 0 to 27), STATUS_BAD_SCALING, STATUS_NO_MEMORY.
ZEL32_EXPORT(34, i036, fft_create_spec, Status, (FftSpec** out, int order, int flag, AlgorithmHint hint), (out, order, flag, hint))
// Frees an FftSpec made by i036 and clears its id: STATUS_NULL_POINTER, STATUS_BAD_CONTEXT (not a live FftSpec).
ZEL32_EXPORT(35, i037, fft_free_spec, Status, (FftSpec* spec), (spec))
// The work-buffer bytes a transform with this FftSpec uses when given one (0: it needs none): STATUS_NULL_POINTER, STATUS_BAD_CONTEXT.
ZEL32_EXPORT(36, i038, fft_get_buffer_size, Status, (const FftSpec* spec, int* bytes), (spec, bytes))
// Forward complex FFT of src into dst (the same array or apart); buffer may be null (a work buffer is then allocated when needed):
// STATUS_NULL_POINTER, STATUS_BAD_CONTEXT, STATUS_NO_MEMORY.
ZEL32_EXPORT(37, i039, fft_forward, Status, (const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, void* buffer), (src, dst, spec, buffer))
// Inverse complex FFT of data in place; buffer as for i039: STATUS_NULL_POINTER, STATUS_BAD_CONTEXT, STATUS_NO_MEMORY.
ZEL32_EXPORT(38, i040, fft_inverse_inplace, Status, (ComplexFloat* data, const FftSpec* spec, void* buffer), (data, spec, buffer))
// Creates a RealFftSpec for real transforms of 2^order floats with a scaling flag (the hint is kept, unread):
// STATUS_NULL_POINTER, STATUS_BAD_ORDER (order outside 0 to 27), STATUS_BAD_SCALING, STATUS_NO_MEMORY.
ZEL32_EXPORT(39, i041, real_fft_create_spec, Status, (RealFftSpec** out, int order, int flag, AlgorithmHint hint), (out, order, flag, hint))
// Frees a RealFftSpec made by i041 and clears its id: STATUS_NULL_POINTER, STATUS_BAD_CONTEXT (not a live RealFftSpec).
ZEL32_EXPORT(40, i042, real_fft_free_spec, Status, (RealFftSpec* spec), (spec))
// The work-buffer bytes a real transform with this RealFftSpec uses when given one (0: it needs none): STATUS_NULL_POINTER, STATUS_BAD_CONTEXT.
ZEL32_EXPORT(41, i043, real_fft_get_buffer_size, Status, (const RealFftSpec* spec, int* bytes), (spec, bytes))
// Forward real FFT of 2^order floats into the packed spectrum (X[0], X[N/2], then Re, Im of bins 1 to N/2 - 1), src and dst
// the same array or apart; buffer may be null (a work buffer is then allocated when needed): STATUS_NULL_POINTER, STATUS_BAD_CONTEXT, STATUS_NO_MEMORY.
ZEL32_EXPORT(42, i044, real_fft_forward, Status, (const float* src, float* dst, const RealFftSpec* spec, void* buffer), (src, dst, spec, buffer))
// Inverse real FFT of a packed spectrum into 2^order floats; placement and buffer as for i044: STATUS_NULL_POINTER, STATUS_BAD_CONTEXT, STATUS_NO_MEMORY.
ZEL32_EXPORT(43, i045, real_fft_inverse, Status, (const float* src, float* dst, const RealFftSpec* spec, void* buffer), (src, dst, spec, buffer))
// Low-pass FIR taps (window method, exactly symmetric, unit DC gain if normalize != 0), 0 < cutoff < 0.5;
// STATUS_NULL_POINTER (taps null, no memory), STATUS_BAD_SIZE (len < 5, cutoff out of range or NaN, zero gain).
ZEL32_EXPORT(44, i046, design_fir_lowpass, Status, (double cutoff, double* taps, int len, WindowType window, int normalize), (cutoff, taps, len, window, normalize))
// Band-pass FIR taps between low and high, 0 < low < high < 0.5, unit gain at the band centre if
// normalize != 0; the statuses of i046.
ZEL32_EXPORT(45, i047, design_fir_bandpass, Status, (double low, double high, double* taps, int len, WindowType window, int normalize), (low, high, taps, len, window, normalize))
// Frees a FirState made by i049, with the real FFT a long single-rate state holds: STATUS_NULL_POINTER, STATUS_BAD_CONTEXT (not a FIR state).
ZEL32_EXPORT(46, i048, fir_free_state, Status, (FirState* state), (state))
// Creates a FirState from taps, the up and down factors and phases and a delay line (newest first; null for zeros):
// STATUS_NULL_POINTER, STATUS_BAD_TAP_COUNT, STATUS_BAD_RATE, STATUS_BAD_PHASE, STATUS_BAD_ORDER (taps too many for the FFT), STATUS_NO_MEMORY.
ZEL32_EXPORT(47, i049, fir_create_state, Status, (FirState** out, const float* taps, int tap_count, int up_factor, int up_phase, int down_factor, int down_phase, const float* delay), (out, taps, tap_count, up_factor, up_phase, down_factor, down_phase, delay))
// Filters count samples through a FirState: single rate count in and out (the direct form, or FFT overlap-save from
// 512 samples with 64 taps or more), multirate count*D in and count*U out; the delay line carries the stream from call
// to call. STATUS_NULL_POINTER (src, dst or state NULL), STATUS_BAD_SIZE (count < 1), STATUS_BAD_CONTEXT (not a usable
// FirState), STATUS_BAD_SIZE (the call's inputs or outputs exceed the int32 range).
ZEL32_EXPORT(48, i050, fir_filter_block, Status, (const float* src, float* dst, int count, FirState* state), (src, dst, count, state))
// dst[k] = src[k] rounded to float; values beyond the float range give -FLT_MAX or +FLT_MAX.
// STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(49, i051, double_to_float_saturate, Status, (const double* src, float* dst, int count), (src, dst, count))
// *result = sum of a[k] * b[k].
// STATUS_NULL_POINTER (a, b or result NULL), STATUS_BAD_SIZE (count < 1).
ZEL32_EXPORT(50, i052, dot_product, Status, (const float* a, const float* b, int count, float* result), (a, b, count, result))
