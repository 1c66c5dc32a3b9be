// The tone generator on the generic path: the accurate form, whatever the
// hint.
#define ZEL32_TARGET generic

#include "common/target.h"
#include "design/tone/tone.h"
#include "design/tone/tone_x87.h"

ZEL32_TARGET_BEGIN

namespace {

void tone_fill(double* values, int n, long double A, long double p, long double w, AlgorithmHint) {
    tone_accurate(values, n, A, p, w);
}

}  // namespace

ZEL32_TARGET_END

#include "design/tone/tone_entries.h"
