// The real record routines of one path (common/target.h names it): the
// path's rows, header clearing and complex table builders around the shared
// bodies of fft/real/real_record.cpp, which build every table in generic
// code.
#pragma once

#include <cstdint>

#include "common/target.h"
#include "fft/fft_target.h"
#include "fft/real/real_record.h"
#include "fft/real/real_tables.h"
#include "fft/real/real_target.h"
#include "fft/record/split_tables.h"
#include "fft/record/tables.h"

ZEL32_TARGET_BEGIN

void* build_real_forward_table(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    return build_real_forward_table_for(kRealTuning, order, sine, sine_order, dest);
}

void* build_real_inverse_table(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    return build_real_inverse_table_for(kRealTuning, order, sine, sine_order, dest);
}

namespace {
constexpr RealFftRecordPath kRecordPath = {
    &kTuning, &kRealTuning, zero_bytes,           build_fft_twiddles,
    fft_split_sizes,    build_split_tables,     build_real_forward_table, build_real_inverse_table};
}  // namespace

Status real_fft_spec_sizes(int32_t order, int32_t flag, AlgorithmHint, int32_t* spec_bytes, int32_t* init_bytes,
                           int32_t* work_bytes) {
    return real_fft_spec_sizes_for(kRecordPath, order, flag, spec_bytes, init_bytes, work_bytes);
}

Status real_fft_spec_init(RealFftSpec** holder, int32_t order, int32_t flag, AlgorithmHint hint, void* memory,
                          void* scratch) {
    return real_fft_spec_init_for(kRecordPath, holder, order, flag, hint, memory, scratch);
}

ZEL32_TARGET_END
