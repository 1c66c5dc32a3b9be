/* zel32: compact signal-processing primitives. Public C interface. */
#ifndef ZEL32_H
#define ZEL32_H

#include <stdint.h>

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

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t Status;

/* The Windows headers define STATUS_NO_MEMORY as an exception code: include
   them before this header, which replaces it with the library's value. */
#ifdef STATUS_NO_MEMORY
#undef STATUS_NO_MEMORY
#endif
#define STATUS_NO_MEMORY (-9)

enum {
    STATUS_OK = 0,
    STATUS_BAD_SIZE = -6,
    STATUS_NULL_POINTER = -8,
    STATUS_BAD_ORDER = -15,
    STATUS_BAD_SCALING = -16,
    STATUS_BAD_CONTEXT = -17,
    STATUS_BAD_TAP_COUNT = -26,
    STATUS_BAD_PHASE = -28,
    STATUS_BAD_RATE = -29,
    /* Returned only by the library's internal tone generator, never by an
       export. */
    STATUS_BAD_TONE_PHASE = -44,
    STATUS_BAD_TONE_FREQUENCY = -45,
    STATUS_BAD_TONE_MAGNITUDE = -46
};

/* FFT scaling flags, taken by the FFT create exports. */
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

#ifdef __cplusplus
}
#endif

#endif
