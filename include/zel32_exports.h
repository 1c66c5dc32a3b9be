/*
 * The one list of the library's exports and the contract of each. Every
 * other view of the interface (declarations, readable names, dispatch
 * table, stubs, .def file, version script) is generated from it by defining
 * ZEL32_EXPORT before including this file.
 *
 * ZEL32_EXPORT(ordinal, name, routine, return type, (parameters), (arguments))
 *
 * Ordinals never change: they follow the names, skipping i011 and i012.
 * zel32.h also declares each export as zel32_<routine> (zel32_fft_forward
 * for i039), a header-only inline call of the export. The return type is one
 * token (ZEL32_VOID_POINTER stands for void*), from which zel32.h tells
 * whether that call returns a value.
 *
 * The comment above each row says what the export computes and the statuses
 * it returns, in the order its checks are made: the first failed check
 * decides, and a call that fails a check writes nothing (unless its comment
 * says otherwise). Every count is in elements, every len in bytes. Input and
 * output arrays must not overlap, except where a row allows the same array.
 *
 * Work buffers (i039, i040, i044, i045): pass a block of the size that i038
 * or i043 reports for the record, at any address (the transform aligns
 * inside it), or NULL. A reported size of 0 means the transform uses none
 * and ignores the pointer; with NULL and a non-zero size, each call
 * allocates a work block and frees it before returning (one allocation per
 * call, STATUS_NO_MEMORY if it fails). A buffer serves one call at a time.
 *
 * Threads: the library keeps no state between calls but its records. One
 * FftSpec or RealFftSpec may serve any number of threads at once, each with
 * its own work buffer or NULL: transforms only read the record. A FirState
 * serves one thread at a time: filtering rewrites its delay line and work
 * areas. Creating and releasing a record must not race with any use of it.
 *
 * Records (FftSpec, RealFftSpec, FirState) belong to the caller from their
 * create call until their release (i037, i042, i048). A pointer to a
 * released record must not be used again, with any export: its memory is
 * back with the heap. STATUS_BAD_CONTEXT for a released record is a
 * courtesy while that memory has not been reused, not a guarantee.
 */
#ifndef ZEL32_VOID_POINTER
#define ZEL32_VOID_POINTER void*
#endif

/* A block of size bytes at an address that is a multiple of 32, to be freed
   with i002; NULL if size < 1 or no memory is left. */
ZEL32_EXPORT(1, i001, malloc_aligned, ZEL32_VOID_POINTER, (int size), (size))
/* Frees a block from i001 (and no other pointer); NULL is ignored. */
ZEL32_EXPORT(2, i002, free_aligned, void, (void* block), (block))
/* dst[k] = src[k] for len bytes (no overlap, except src == dst).
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (len < 1). */
ZEL32_EXPORT(3, i003, copy_bytes, Status, (const void* src, void* dst, int len), (src, dst, len))
/* dst[k] = src[k] for count floats, bit for bit (no overlap, except src == dst).
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(4, i004, copy_floats, Status, (const float* src, float* dst, int count), (src, dst, count))
/* dst[k] = src[k] for count complex floats, bit for bit (no overlap, except src == dst).
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(5, i005, copy_complex, Status, (const ComplexFloat* src, ComplexFloat* dst, int count), (src, dst, count))
/* Sets len bytes of dst to the low byte of value.
   STATUS_NULL_POINTER (dst NULL), STATUS_BAD_SIZE (len < 1). */
ZEL32_EXPORT(6, i006, set_bytes, Status, (int value, void* dst, int len), (value, dst, len))
/* dst[k] = src[k].re, bit for bit.
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(7, i007, extract_real_parts, Status, (const ComplexFloat* src, float* dst, int count), (src, dst, count))
/* re[k] = src[k].re, im[k] = src[k].im, bit for bit.
   STATUS_NULL_POINTER (src, re or im NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(8, i008, split_complex, Status, (const ComplexFloat* src, float* re, float* im, int count), (src, re, im, count))
/* dst[k] = {re[k], im[k]}; either of re and im may be NULL, its part then +0.0.
   STATUS_NULL_POINTER (dst NULL), STATUS_BAD_SIZE (count < 1), STATUS_NULL_POINTER (re and im both NULL). */
ZEL32_EXPORT(9, i009, join_complex, Status, (const float* re, const float* im, ComplexFloat* dst, int count), (re, im, dst, count))
/* dst[k] = src[k] * 2^-scale (scale clamped to -96..126), rounded once by the caller's rounding mode.
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(10, i010, int32_to_float_scaled, Status, (const int32_t* src, float* dst, int count, int scale), (src, dst, count, scale))
/* dst[k] = src[k] * 2^-scale rounded by mode (RoundMode; any other value: half away), saturated to int32.
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(11, i013, float_to_int32_scaled, Status, (const float* src, int32_t* dst, int count, RoundMode mode, int scale), (src, dst, count, mode, scale))
/* dst[k] = a[k] + b[k].
   STATUS_NULL_POINTER (a, b or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(12, i014, add_floats, Status, (const float* a, const float* b, float* dst, int count), (a, b, dst, count))
/* srcdst[k] += src[k].
   STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(13, i015, add_floats_inplace, Status, (const float* src, float* srcdst, int count), (src, srcdst, count))
/* srcdst[k] += value; a value of +0.0 or -0.0 leaves srcdst as it was.
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(14, i016, add_constant_inplace, Status, (float value, float* srcdst, int count), (value, srcdst, count))
/* srcdst[k] += src[k], complex. STATUS_BAD_SIZE (count < 1),
   STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count >= 2^30). */
ZEL32_EXPORT(15, i017, add_complex_inplace, Status, (const ComplexFloat* src, ComplexFloat* srcdst, int count), (src, srcdst, count))
/* srcdst[k] *= value; a value of 1 leaves srcdst as it was, 0 (either sign) sets every element to +0.0.
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(16, i018, scale_floats_inplace, Status, (float value, float* srcdst, int count), (value, srcdst, count))
/* srcdst[k] *= (re + i im), a full complex product even for (1, 0).
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(17, i019, scale_complex_inplace, Status, (float re, float im, ComplexFloat* srcdst, int count), (re, im, srcdst, count))
/* srcdst[k] *= value in double; a value of 1 leaves srcdst as it was, 0 (either sign) gives +0.0.
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(18, i020, scale_doubles_inplace, Status, (double value, double* srcdst, int count), (value, srcdst, count))
/* srcdst[k] *= src[k].
   STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(19, i021, multiply_floats_inplace, Status, (const float* src, float* srcdst, int count), (src, srcdst, count))
/* srcdst[k] *= src[k], complex, without conjugation.
   STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(20, i022, multiply_complex_inplace, Status, (const ComplexFloat* src, ComplexFloat* srcdst, int count), (src, srcdst, count))
/* srcdst[k] += src[k] * value; overlapping arrays are worked in index order.
   STATUS_NULL_POINTER (src or srcdst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(21, i023, add_scaled_inplace, Status, (const float* src, float value, float* srcdst, int count), (src, value, srcdst, count))
/* dst[k] = |src[k]| (the sign bit cleared).
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(22, i024, abs_floats, Status, (const float* src, float* dst, int count), (src, dst, count))
/* dst[k] = sqrt(re^2 + im^2) of src[k].
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(23, i025, complex_magnitude, Status, (const ComplexFloat* src, float* dst, int count), (src, dst, count))
/* *result = the largest element (always one of the elements).
   STATUS_NULL_POINTER (src or result NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(24, i026, find_max, Status, (const float* src, int count, float* result), (src, count, result))
/* *result = the smallest element (always one of the elements).
   STATUS_NULL_POINTER (src or result NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(25, i027, find_min, Status, (const float* src, int count, float* result), (src, count, result))
/* *result = the mean; HINT_FAST lets the SIMD paths sum in single precision (faster, can overflow),
   any other hint sums accurately. STATUS_NULL_POINTER (src or result NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(26, i028, compute_mean, Status, (const float* src, int count, float* result, AlgorithmHint hint), (src, count, result, hint))
/* magnitude[k] as i025, phase[k] = atan2(im, re); each half runs even if the other fails.
   STATUS_NULL_POINTER (src or magnitude NULL), STATUS_BAD_SIZE (count < 1), STATUS_NULL_POINTER (phase NULL). */
ZEL32_EXPORT(27, i029, cartesian_to_polar, Status, (const ComplexFloat* src, float* magnitude, float* phase, int count), (src, magnitude, phase, count))
/* Hann window in place: element k times 0.5 - 0.5 cos(2 pi k / (len - 1)).
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (len < 3). */
ZEL32_EXPORT(28, i030, window_hann_float, Status, (float* srcdst, int len), (srcdst, len))
/* Hann window in place on complex elements, both parts by the same weight.
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (len < 3). */
ZEL32_EXPORT(29, i031, window_hann_complex, Status, (ComplexFloat* srcdst, int len), (srcdst, len))
/* Hamming window in place: element k times 0.54 - 0.46 cos(2 pi k / (len - 1)).
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (len < 3). */
ZEL32_EXPORT(30, i032, window_hamming_float, Status, (float* srcdst, int len), (srcdst, len))
/* Hamming window in place on complex elements, both parts by the same weight.
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (len < 3). */
ZEL32_EXPORT(31, i033, window_hamming_complex, Status, (ComplexFloat* srcdst, int len), (srcdst, len))
/* Blackman window in place: element k times (alpha + 1)/2 - 0.5 cos x - (alpha/2) cos 2x, x = 2 pi k / (len - 1)
   (alpha -0.16 is the classical window). STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (len < 3). */
ZEL32_EXPORT(32, i034, window_blackman_float, Status, (float* srcdst, int len, float alpha), (srcdst, len, alpha))
/* Blackman window in place on complex elements, both parts by the same weight.
   STATUS_NULL_POINTER (srcdst NULL), STATUS_BAD_SIZE (len < 3). */
ZEL32_EXPORT(33, i035, window_blackman_complex, Status, (ComplexFloat* srcdst, int len, float alpha), (srcdst, len, alpha))
/* Creates an FftSpec in *out for complex transforms of N = 2^order points, order 0 to 27. flag is one of four
   values, not a bitmask: SCALE_FORWARD_BY_N (i039 multiplies by 1/N, i040 by 1), SCALE_INVERSE_BY_N (i040 by
   1/N, i039 by 1), SCALE_BY_SQRT_N (both by 1/sqrt(N)) or SCALE_NONE (neither); hint is kept and not read.
   *out is written only on success. STATUS_NULL_POINTER (out NULL), STATUS_BAD_ORDER (order < 0 or > 30),
   STATUS_BAD_SCALING (flag not one of the four, SCALE_FORWARD_BY_N | SCALE_INVERSE_BY_N included),
   STATUS_BAD_ORDER (order 28 to 30), STATUS_NO_MEMORY. */
ZEL32_EXPORT(34, i036, fft_create_spec, Status, (FftSpec** out, int order, int flag, AlgorithmHint hint), (out, order, flag, hint))
/* Releases an FftSpec from i036; the pointer must not be used again (see Records above).
   STATUS_NULL_POINTER (spec NULL), STATUS_BAD_CONTEXT (spec not an FftSpec). */
ZEL32_EXPORT(35, i037, fft_free_spec, Status, (FftSpec* spec), (spec))
/* *bytes = the size of the work buffer that i039 and i040 take with this FftSpec, alignment room included;
   0: they use none (see Work buffers above). STATUS_NULL_POINTER (spec or bytes NULL), STATUS_BAD_CONTEXT. */
ZEL32_EXPORT(36, i038, fft_get_buffer_size, Status, (const FftSpec* spec, int* bytes), (spec, bytes))
/* Forward complex FFT: dst[k] = s * sum over n of src[n] e^(-2 pi i n k / N), N = 2^order of the spec and s
   its forward factor (1/N, 1/sqrt(N) or 1 by its flag); src and dst may be the same array, or apart. buffer:
   see Work buffers above. STATUS_NULL_POINTER (spec NULL), STATUS_BAD_CONTEXT (spec not an FftSpec),
   STATUS_NULL_POINTER (src or dst NULL), STATUS_NO_MEMORY. */
ZEL32_EXPORT(37, i039, fft_forward, Status, (const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, void* buffer), (src, dst, spec, buffer))
/* Inverse complex FFT in place only: data[k] becomes s * sum over n of data[n] e^(+2 pi i n k / N), s the
   spec's inverse factor; an out-of-place inverse is a copy (i005) then this call. buffer: see Work buffers
   above. STATUS_NULL_POINTER (spec NULL), STATUS_BAD_CONTEXT (spec not an FftSpec), STATUS_NULL_POINTER
   (data NULL), STATUS_NO_MEMORY. */
ZEL32_EXPORT(38, i040, fft_inverse_inplace, Status, (ComplexFloat* data, const FftSpec* spec, void* buffer), (data, spec, buffer))
/* Creates a RealFftSpec in *out for real transforms of N = 2^order floats, order 0 to 27; flag as for i036
   (one of four values, not a bitmask), hint kept and not read; *out is written only on success.
   STATUS_NULL_POINTER (out NULL), STATUS_BAD_ORDER (order < 0 or > 30), STATUS_BAD_SCALING (flag not one of
   the four), STATUS_BAD_ORDER (order 28 to 30), STATUS_NO_MEMORY. */
ZEL32_EXPORT(39, i041, real_fft_create_spec, Status, (RealFftSpec** out, int order, int flag, AlgorithmHint hint), (out, order, flag, hint))
/* Releases a RealFftSpec from i041; the pointer must not be used again (see Records above).
   STATUS_NULL_POINTER (spec NULL), STATUS_BAD_CONTEXT (spec not a RealFftSpec). */
ZEL32_EXPORT(40, i042, real_fft_free_spec, Status, (RealFftSpec* spec), (spec))
/* *bytes = the size of the work buffer that i044 and i045 take with this RealFftSpec, alignment room included;
   0: they use none (see Work buffers above). STATUS_NULL_POINTER (spec or bytes NULL), STATUS_BAD_CONTEXT. */
ZEL32_EXPORT(41, i043, real_fft_get_buffer_size, Status, (const RealFftSpec* spec, int* bytes), (spec, bytes))
/* Forward real FFT of N = 2^order floats into the packed spectrum of N floats: X[0], X[N/2], then Re, Im of
   bins 1 to N/2 - 1 (X[k] as i039 computes it, scaled by the flag); src and dst may be the same array, or apart;
   buffer: see Work buffers above. STATUS_NULL_POINTER (spec NULL), STATUS_BAD_CONTEXT (spec not a
   RealFftSpec), STATUS_NULL_POINTER (src or dst NULL), STATUS_NO_MEMORY. */
ZEL32_EXPORT(42, i044, real_fft_forward, Status, (const float* src, float* dst, const RealFftSpec* spec, void* buffer), (src, dst, spec, buffer))
/* Inverse real FFT of a packed spectrum (the layout of i044) into N = 2^order floats, scaled by the flag;
   placement and buffer as for i044. STATUS_NULL_POINTER (spec NULL), STATUS_BAD_CONTEXT (spec not a
   RealFftSpec), STATUS_NULL_POINTER (src or dst NULL), STATUS_NO_MEMORY. */
ZEL32_EXPORT(43, i045, real_fft_inverse, Status, (const float* src, float* dst, const RealFftSpec* spec, void* buffer), (src, dst, spec, buffer))
/* Low-pass FIR taps by the window method, exactly symmetric: taps[0..len-1] for cutoff in cycles per sample,
   0 < cutoff < 0.5 (scipy's firwin takes 2 * cutoff, a fraction of Nyquist). window: WINDOW_BARTLETT,
   WINDOW_HAMMING, WINDOW_HANN, WINDOW_BLACKMAN (the Blackman window of i034 with the alpha that zeroes the
   second and last-but-one taps, -0.25 / cos^2(pi / (len - 1)), not the classical -0.16), any other value none.
   normalize != 0 scales the taps to a gain of 1 at DC; 0 leaves them as designed.
   STATUS_NULL_POINTER (taps NULL), STATUS_BAD_SIZE (len < 5, then cutoff out of range or NaN),
   STATUS_NULL_POINTER (no memory for the design's scratch), STATUS_BAD_SIZE (normalize != 0 and a gain at DC
   that is not positive or too small to normalise, as a cutoff below about 1e-16 can give: the one failure that
   writes the taps, designed but not normalised). */
ZEL32_EXPORT(44, i046, design_fir_lowpass, Status, (double cutoff, double* taps, int len, WindowType window, int normalize), (cutoff, taps, len, window, normalize))
/* Band-pass FIR taps between low and high in cycles per sample, 0 < low < high < 0.5 (firwin takes twice
   each); window and symmetry as for i046; normalize != 0 scales the taps to a gain of 1 at the band centre
   (low + high) / 2; 0 leaves them as designed. STATUS_NULL_POINTER (taps NULL),
   STATUS_BAD_SIZE (len < 5, then low or high out of range or NaN, then low >= high), STATUS_NULL_POINTER (no
   memory for the design's scratch), STATUS_BAD_SIZE (normalize != 0 and a gain at the centre that is not
   positive or too small to normalise: the one failure that writes the taps, designed but not normalised). */
ZEL32_EXPORT(45, i047, design_fir_bandpass, Status, (double low, double high, double* taps, int len, WindowType window, int normalize), (low, high, taps, len, window, normalize))
/* Releases a FirState from i049, with the real FFT a long single-rate state holds; the pointer must not be
   used again (see Records above). STATUS_NULL_POINTER (state NULL), STATUS_BAD_CONTEXT (not a FIR state). */
ZEL32_EXPORT(46, i048, fir_free_state, Status, (FirState* state), (state))
/* Creates a FirState in *out from taps[0..tap_count-1], the factors U = up_factor and D = down_factor, their
   phases and an initial delay line. The state computes
       y[m] = sum over k of taps[k] * x_up[m D + down_phase - up_phase - k],
   where x_up[j U] = x[j] and x_up is 0 elsewhere: zero-stuff by U, filter, keep every D-th sample, without a
   gain of U (as scipy's upfirdn, unlike resample_poly). x[0], x[1], ... are the inputs of the i050 calls in
   turn, x[-1], x[-2], ... the delay line; taps[0] multiplies the newest sample (as lfilter's b[0]). At one
   rate (U = D = 1, phases 0) that is y[m] = sum taps[k] x[m - k]. delay: NULL for zeros, or newest first
   (delay[0] = x[-1]) exactly tap_count floats at one rate (the last, x[-tap_count], has no effect) or
   ceil(tap_count / U) floats otherwise; it is copied. *out is written only on success, but a multirate
   creation without memory sets it to NULL. STATUS_NULL_POINTER (out or taps NULL), STATUS_BAD_TAP_COUNT
   (tap_count < 1), STATUS_BAD_RATE (U < 1 or D < 1), STATUS_BAD_PHASE (up_phase outside 0 to U - 1, or
   down_phase outside 0 to D - 1), STATUS_BAD_ORDER (one rate, tap_count >= 2^26: its FFT would be too long),
   STATUS_NO_MEMORY. */
ZEL32_EXPORT(47, i049, fir_create_state, Status, (FirState** out, const float* taps, int tap_count, int up_factor, int up_phase, int down_factor, int down_phase, const float* delay), (out, taps, tap_count, up_factor, up_phase, down_factor, down_phase, delay))
/* Filters the next samples of the stream through a FirState (the sums of i049): at one rate count inputs
   give count outputs (direct form, or FFT overlap-save for 512 samples or more with 64 taps or more);
   multirate, count * D inputs give count * U outputs. The delay line carries the stream from call to call.
   src, dst and the state must not overlap in any way: in-place filtering (src == dst) is not supported and
   gives wrong outputs with STATUS_OK once the block is a few samples longer than the taps; copy the input
   first. One thread at a time per state (see Threads above). STATUS_NULL_POINTER (src, dst or state NULL),
   STATUS_BAD_SIZE (count < 1), STATUS_BAD_CONTEXT (not a usable FirState), STATUS_BAD_SIZE (multirate:
   the count * D inputs with the delay line, or the count * U outputs, beyond the int32 range). */
ZEL32_EXPORT(48, i050, fir_filter_block, Status, (const float* src, float* dst, int count, FirState* state), (src, dst, count, state))
/* dst[k] = src[k] rounded to float; values beyond the float range give -FLT_MAX or +FLT_MAX.
   STATUS_NULL_POINTER (src or dst NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(49, i051, double_to_float_saturate, Status, (const double* src, float* dst, int count), (src, dst, count))
/* *result = sum of a[k] * b[k].
   STATUS_NULL_POINTER (a, b or result NULL), STATUS_BAD_SIZE (count < 1). */
ZEL32_EXPORT(50, i052, dot_product, Status, (const float* a, const float* b, int count, float* result), (a, b, count, result))
