// The complex FFT record routines of the SSE4.1 path (the tables are built by
// the generic code of record.cpp and split_tables.cpp).
#define ZEL32_TARGET sse41
#include "fft/record/record_paths.h"
