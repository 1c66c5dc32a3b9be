/*
 * zel32: compact signal-processing primitives. Public C interface, for C89
 * and later and for C++.
 *
 * The exports i001 to i052 are declared here from the list in
 * zel32_exports.h, whose rows say what each computes and which statuses it
 * returns, and whose head gives the rules every export keeps (work buffers,
 * threads, records). Each export is also declared under its routine's name
 * with a zel32_ prefix (zel32_fft_forward for i039, zel32_fir_filter_block
 * for i050): a header-only inline call of the export, which adds no symbol
 * to the library. zel32_status_name and zel32_status_text turn a Status
 * into its name and a one-line text.
 */
#ifndef ZEL32_H
#define ZEL32_H

#include <stdint.h>

/* The library's version; it changes with every release. */
#define ZEL32_VERSION_MAJOR 0
#define ZEL32_VERSION_MINOR 1
#define ZEL32_VERSION_PATCH 0
#define ZEL32_VERSION_STRING "0.1.0"

#if defined(__i386__) || defined(_M_IX86)
#  if defined(_MSC_VER)
#    define ZEL32_CALL __stdcall
#  else
#    define ZEL32_CALL __attribute__((stdcall))
#  endif
#else
#  define ZEL32_CALL
#endif

#if defined(ZEL32_BUILDING)
#  if defined(_WIN32)
#    define ZEL32_API
#  else
#    define ZEL32_API __attribute__((visibility("default")))
#  endif
#else
#  define ZEL32_API
#endif

/* The header-only functions below: inline where the language or the
   compiler has it, so that none is emitted unless it is called. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#  define ZEL32_INLINE static inline
#elif defined(__GNUC__)
#  define ZEL32_INLINE static __inline__
#elif defined(_MSC_VER)
#  define ZEL32_INLINE static __inline
#else
#  define ZEL32_INLINE static
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t Status;

/* Every Status: X(name, value, one-line text). STATUS_NO_MEMORY comes as
   D(...): it is a macro rather than an enumerator, because the Windows
   headers define it as an exception code. Include them before this header,
   which replaces it with the library's value. */
#define ZEL32_STATUS_LIST(X, D)                                                                       \
    X(STATUS_OK, 0, "success")                                                                        \
    X(STATUS_BAD_SIZE, -6, "a count, length, frequency or total is out of range")                     \
    X(STATUS_NULL_POINTER, -8, "a required pointer is NULL")                                          \
    D(STATUS_NO_MEMORY, -9, "no memory is left for an allocation")                                    \
    X(STATUS_BAD_ORDER, -15, "an FFT order is out of range")                                          \
    X(STATUS_BAD_SCALING, -16, "the FFT scaling flag is not one of the four SCALE_ values")           \
    X(STATUS_BAD_CONTEXT, -17, "the pointer is not to a record of the kind expected")                 \
    X(STATUS_BAD_TAP_COUNT, -26, "the tap count is below 1")                                          \
    X(STATUS_BAD_PHASE, -28, "a phase is outside 0 to its factor - 1")                                \
    X(STATUS_BAD_RATE, -29, "an up or down factor is below 1")                                        \
    X(STATUS_BAD_TONE_PHASE, -44, "tone phase out of range (internal: no export returns it)")         \
    X(STATUS_BAD_TONE_FREQUENCY, -45, "tone frequency out of range (internal: no export returns it)") \
    X(STATUS_BAD_TONE_MAGNITUDE, -46, "tone magnitude out of range (internal: no export returns it)")

#ifdef STATUS_NO_MEMORY
#undef STATUS_NO_MEMORY
#endif
#define STATUS_NO_MEMORY (-9)

/* The statuses but STATUS_NO_MEMORY, as one enumeration; its last
   enumerator only closes the list (C89 allows no comma after the last). */
#define ZEL32_STATUS_ENUMERATOR(name, value, text) name = value,
#define ZEL32_STATUS_SKIP(name, value, text)
enum {
    ZEL32_STATUS_LIST(ZEL32_STATUS_ENUMERATOR, ZEL32_STATUS_SKIP)
    ZEL32_STATUS_LIST_END = 1
};
#undef ZEL32_STATUS_ENUMERATOR
#undef ZEL32_STATUS_SKIP

/* FFT scaling flags, taken by the FFT create exports: one of the four, not a
   combination. */
enum {
    SCALE_FORWARD_BY_N = 1,
    SCALE_INVERSE_BY_N = 2,
    SCALE_BY_SQRT_N = 4,
    SCALE_NONE = 8
};

typedef int32_t AlgorithmHint;
enum { HINT_NONE = 0, HINT_FAST = 1, HINT_ACCURATE = 2 };

/* Rounding of float_to_int32_scaled (i013); any other value rounds half
   away from zero, as ROUND_HALF_AWAY does. */
typedef int32_t RoundMode;
enum { ROUND_TOWARD_ZERO = 0, ROUND_NEAREST_EVEN = 1, ROUND_HALF_AWAY = 2 };

/* Window of the FIR design exports (i046, i047); any other value designs
   without a window. WINDOW_BLACKMAN takes the parameter that makes the
   second and the second-to-last weights vanish. */
typedef int32_t WindowType;
enum { WINDOW_BARTLETT = 0, WINDOW_BLACKMAN = 1, WINDOW_HAMMING = 2, WINDOW_HANN = 3 };

/* Complex single-precision element: real part, then imaginary part. */
typedef struct ComplexFloat {
    float re;
    float im;
} ComplexFloat;

/* Records the library creates and frees; opaque to the caller. */
typedef struct FftSpec FftSpec;
typedef struct RealFftSpec RealFftSpec;
typedef struct FirState FirState;

#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) \
    ZEL32_API ret ZEL32_CALL name params;
#include "zel32_exports.h"
#undef ZEL32_EXPORT

/* The readable names: zel32_<routine> calls the export with the same
   arguments and returns its result; the return type says whether there is
   one (C lets a void function return no expression, not even a void one). */
#define ZEL32_RETURN_Status return
#define ZEL32_RETURN_ZEL32_VOID_POINTER return
#define ZEL32_RETURN_void
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) \
    ZEL32_INLINE ret ZEL32_CALL zel32_##routine params { ZEL32_RETURN_##ret name args; }
#include "zel32_exports.h"
#undef ZEL32_EXPORT
#undef ZEL32_RETURN_Status
#undef ZEL32_RETURN_ZEL32_VOID_POINTER
#undef ZEL32_RETURN_void

#define ZEL32_STATUS_NAME_CASE(name, value, text) case name: return #name;
#define ZEL32_STATUS_TEXT_CASE(name, value, text) case name: return text;

/* "STATUS_BAD_ORDER" for STATUS_BAD_ORDER; "unknown status" for a value
   that is no Status. */
ZEL32_INLINE const char* zel32_status_name(Status status) {
    switch (status) {
    ZEL32_STATUS_LIST(ZEL32_STATUS_NAME_CASE, ZEL32_STATUS_NAME_CASE)
    default: return "unknown status";
    }
}

/* A one-line text for the status, without a final period; "unknown status"
   for a value that is no Status. */
ZEL32_INLINE const char* zel32_status_text(Status status) {
    switch (status) {
    ZEL32_STATUS_LIST(ZEL32_STATUS_TEXT_CASE, ZEL32_STATUS_TEXT_CASE)
    default: return "unknown status";
    }
}

#undef ZEL32_STATUS_NAME_CASE
#undef ZEL32_STATUS_TEXT_CASE

#ifdef __cplusplus
}
#endif

#endif
