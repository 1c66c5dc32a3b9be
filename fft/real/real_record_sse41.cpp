// The real FFT record routines of the SSE4.1 path (the tables are built by the
// generic code of real_record.cpp and real_tables.cpp).
#define ZEL32_TARGET sse41
#include "fft/real/real_record_paths.h"
