// The tone generator on the generic path: the accurate form, whatever the
// hint.
#include "design/tone/tone.h"

#include <cmath>

#include "common/element_access.h"

namespace zel32 {
namespace generic {

#include "design/design_x87.h"
#include "design/tone/tone_x87.h"

namespace {

void tone_fill(double* values, int n, long double A, long double p, long double w, AlgorithmHint) {
    tone_accurate(values, n, A, p, w);
}

}  // namespace

#include "design/tone/tone_entries.h"

}  // namespace generic
}  // namespace zel32
