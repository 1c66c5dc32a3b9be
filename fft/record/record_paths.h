// The record routines of one path (common/target.h names it): the path's
// header clearing, twiddle format and large-order tables around the shared
// bodies of fft/record/record.cpp and fft/record/split_tables.cpp, which
// build every table in generic code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/target.h"
#include "fft/fft_target.h"
#include "fft/record/record.h"
#include "fft/record/split_tables.h"
#include "fft/record/tables.h"
#include "vector/copy_fill/fill.h"

ZEL32_TARGET_BEGIN

Status zero_bytes(void* block, int32_t nbytes) {
    if (block == nullptr) return STATUS_NULL_POINTER;
    if (nbytes <= 0) return STATUS_BAD_SIZE;
    clear_bytes(block, size_t(nbytes));
    return STATUS_OK;
}

void* build_fft_twiddles(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    return build_fft_twiddles_for(kTuning, order, sine, sine_order, dest);
}

// The hint is kept in the record by the initialisation and has no say in
// any size.
Status fft_spec_sizes(int32_t order, int32_t flag, AlgorithmHint, int32_t* spec_bytes, int32_t* init_bytes,
                      int32_t* work_bytes) {
    return fft_spec_sizes_for(kTuning, order, flag, spec_bytes, init_bytes, work_bytes);
}

Status fft_spec_init(FftSpec** out, int32_t order, int32_t flag, AlgorithmHint hint, void* memory, void* scratch) {
    return fft_spec_init_for(kTuning, zero_bytes, out, order, flag, hint, memory, scratch);
}

// The counts fit an int32 for every order a record can have (checked where
// the record counts are formed).
void fft_split_sizes(int32_t order, int32_t* spec_bytes, int32_t* init_bytes, int32_t* work_bytes) {
    const FftSplitCounts c = fft_split_counts(kTuning, order);
    *spec_bytes = int32_t(c.spec_bytes);
    *init_bytes = int32_t(c.init_bytes);
    *work_bytes = int32_t(c.work_bytes);
}

void* build_split_tables(FftSpec* spec, int32_t order, const float* sine, int32_t sine_order, void* area,
                         void* scratch) {
    return build_split_tables_for(kTuning, spec, order, sine, sine_order, area, scratch);
}

ZEL32_TARGET_END
