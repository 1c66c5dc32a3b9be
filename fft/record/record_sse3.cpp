// The complex FFT record routines of the SSE3 path (the tables are built by
// the generic code of record.cpp and split_tables.cpp).
#define ZEL32_TARGET sse3
#include "fft/record/record_paths.h"
