// Floating-point control services: the x87 control and status words and
// MXCSR, raw and in the layout-independent FpControlFlags encoding, a probe
// for denormals-are-zero support, and NaN and finiteness tests on doubles.
// The x87 and MXCSR routines act on the calling thread's state only.
#pragma once

#include <cstdint>

namespace zel32 {

// FpControlFlags: the x87 control and status words in an encoding of their
// own. Exception bits serve both words (mask in the control word, flag in
// the status word).
using FpControlFlags = uint32_t;
enum : uint32_t {
    FP_INEXACT = 0x01,
    FP_UNDERFLOW = 0x02,
    FP_OVERFLOW = 0x04,
    FP_ZERO_DIVIDE = 0x08,
    FP_INVALID = 0x10,
    FP_DENORMAL = 0x80000,
    FP_INFINITY_CONTROL = 0x40000,

    FP_ROUND_MASK = 0x300,
    FP_ROUND_NEAREST = 0x000,
    FP_ROUND_DOWN = 0x100,
    FP_ROUND_UP = 0x200,
    FP_ROUND_TOWARD_ZERO = 0x300,

    // 0x30000 is read as 24-bit too.
    FP_PRECISION_MASK = 0x30000,
    FP_PRECISION_64 = 0x00000,
    FP_PRECISION_53 = 0x10000,
    FP_PRECISION_24 = 0x20000,
};

// The mappings between the hardware words and FpControlFlags.
FpControlFlags x87_control_to_flags(uint32_t control);
uint32_t flags_to_x87_control(FpControlFlags flags);
FpControlFlags x87_status_to_flags(uint32_t status);

uint32_t get_x87_control();
uint32_t get_x87_status();
void load_x87_control(uint32_t word);
// Loads (old & ~mask) | (value & mask); returns old.
uint32_t update_x87_control(uint32_t value, uint32_t mask);
// Loads (old & ~mask) | value, unless (old & mask) already equals value;
// returns old.
uint32_t set_x87_control_bits(uint32_t value, uint32_t mask);
// The status word from before its exception flags are cleared.
uint32_t clear_x87_status();

// MXCSR bits 16-31 are reserved on every processor, and loading any of them
// faults, so every MXCSR load here keeps only the low 16 bits.
uint32_t get_mxcsr();
void load_mxcsr(uint32_t word);
// Loads 0x1F80 (all masked, round to nearest, no FZ or DAZ, flags clear);
// returns the previous MXCSR.
uint32_t reset_mxcsr();
// Loads (old & ~mask) | (value & mask); returns old.
uint32_t update_mxcsr(uint32_t value, uint32_t mask);
// Loads (old & ~0x6000) | rc, unless (old & 0x6000) already equals rc;
// returns old.
uint32_t set_mxcsr_rounding(uint32_t rc);

// Replaces the masked part of the x87 control word's flags by value's;
// returns the new flags.
FpControlFlags update_fp_control_flags(FpControlFlags value, FpControlFlags mask);
FpControlFlags get_fp_status_flags();
// As get_fp_status_flags, then clears the x87 exception flags.
FpControlFlags clear_fp_status_flags();

// 1 when the processor accepts MXCSR.DAZ (from the MXCSR_MASK that FXSAVE
// stores).
int daz_supported();

int is_nan_double(double x);
int is_finite_double(double x);

}  // namespace zel32
