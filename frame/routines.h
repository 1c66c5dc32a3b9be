// Every operation's per-path declarations, for the dispatch table.
#pragma once

#include "frame/memory.h"
#include "vector/abs.h"
#include "vector/add.h"
#include "vector/add_scaled.h"
#include "vector/complex_multiply.h"
#include "vector/copy.h"
#include "vector/dot.h"
#include "vector/fill.h"
#include "vector/magnitude.h"
#include "vector/mean.h"
#include "vector/minmax.h"
#include "vector/multiply.h"
#include "vector/phase.h"
#include "vector/scale.h"
