// The real FFT record routines of the SSE3 path (the tables are built by the
// generic code of real_record.cpp and real_tables.cpp).
#define ZEL32_TARGET sse3
#include "fft/real/real_record_paths.h"
