/*
 * Reads and changes the x87 control and status words and MXCSR, and translates the x87 words to
 * and from FpControlFlags. The raw routines work on hardware bits; the flag routines read a word,
 * convert it, merge in flag form and convert back. Changes are read-modify-write on the current
 * thread's registers, and most return the earlier word so that a caller can restore it.
 */
#include "frame/fpu_control.h"

#include <cstring>

namespace zel32 {

namespace {

// Exception bits: the same positions in the x87 control word (masks) and
// status word (flags); their FpControlFlags bits in the same order.
constexpr uint32_t kX87Exceptions[6] = {0x0001, 0x0004, 0x0008, 0x0010, 0x0020, 0x0002};
// Entry i here pairs with entry i of kX87Exceptions; reordering one table alone would swap
// exceptions.
constexpr uint32_t kFlagExceptions[6] = {FP_INVALID, FP_ZERO_DIVIDE, FP_OVERFLOW,
                                         FP_UNDERFLOW, FP_INEXACT, FP_DENORMAL};

constexpr uint32_t kX87InfinityControl = 0x1000;
constexpr uint32_t kX87RoundShift = 2;  // x87 field 0x0C00 against flags 0x300
constexpr uint32_t kX87Round = 0x0C00;
constexpr uint32_t kX87Precision = 0x0300;
constexpr uint32_t kMxcsrRound = 0x6000;
constexpr uint32_t kMxcsrDefined = 0xFFFF;

// Other bits are ignored, so whole control or status words can be passed: 0x0005 gives FP_INVALID
// and FP_ZERO_DIVIDE, 0x18.
uint32_t exceptions_to_flags(uint32_t word) {
    uint32_t flags = 0;
    for (int i = 0; i < 6; ++i) {
        if (word & kX87Exceptions[i]) flags |= kFlagExceptions[i];
    }
    return flags;
}

uint16_t store_control() {
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

uint16_t store_status() {
    uint16_t sw;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw;
}

uint32_t store_mxcsr() {
    uint32_t csr;
    __asm__ volatile("stmxcsr %0" : "=m"(csr));
    return csr;
}

void load_mxcsr_word(uint32_t csr) {
    csr &= kMxcsrDefined;
    __asm__ volatile("ldmxcsr %0" : : "m"(csr));
}

}  // namespace

// For example, 0x0E7F gives 0x8001F for the six masks, 0x300 for rounding toward zero and 0x10000
// for 53-bit precision: 0x9031F.
FpControlFlags x87_control_to_flags(uint32_t control) {
    FpControlFlags flags = exceptions_to_flags(control);
    if (control & kX87InfinityControl) flags |= FP_INFINITY_CONTROL;
    flags |= (control & kX87Round) >> kX87RoundShift;
    switch (control & kX87Precision) {
        case 0x200: flags |= FP_PRECISION_53; break;
        case 0x000: flags |= FP_PRECISION_24; break;
        default: break;  // 0x300 is 64-bit; the reserved 0x100 reads as 64-bit too
    }
    return flags;
}

// Bits with no flag come out zero, so a round trip need not be exact: 0x9031F gives 0x0E3F,
// without the 0x40 of 0x0E7F.
uint32_t flags_to_x87_control(FpControlFlags flags) {
    uint32_t control = 0;
    for (int i = 0; i < 6; ++i) {
        if (flags & kFlagExceptions[i]) control |= kX87Exceptions[i];
    }
    if (flags & FP_INFINITY_CONTROL) control |= kX87InfinityControl;
    control |= (flags & FP_ROUND_MASK) << kX87RoundShift;
    switch (flags & FP_PRECISION_MASK) {
        case FP_PRECISION_64: control |= 0x300; break;
        case FP_PRECISION_53: control |= 0x200; break;
        default: break;  // 24-bit, and 0x30000 with it
    }
    return control;
}

FpControlFlags x87_status_to_flags(uint32_t status) { return exceptions_to_flags(status); }

uint32_t get_x87_control() { return store_control(); }

uint32_t get_x87_status() { return store_status(); }

void load_x87_control(uint32_t word) {
    const uint16_t cw = static_cast<uint16_t>(word);
    // Unmasking an exception whose status flag is still set makes a following x87 instruction
    // raise it, so clear the status first.
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

uint32_t update_x87_control(uint32_t value, uint32_t mask) {
    const uint32_t old = store_control();
    load_x87_control((old & ~mask) | (value & mask));
    return old;
}

uint32_t set_x87_control_bits(uint32_t value, uint32_t mask) {
    const uint32_t old = store_control();
    // value must lie inside mask, since it is not masked here. With old 0x037F, mask 0x0C00 and
    // value 0x0400 the word loaded is 0x077F.
    if ((old & mask) != value) load_x87_control((old & ~mask) | value);
    return old;
}

uint32_t clear_x87_status() {
    uint16_t sw;
    // One asm block keeps the compiler from placing x87 code between the read and the clear, where
    // a new flag would be lost.
    __asm__ volatile("fnstsw %0\n\tfnclex" : "=m"(sw));
    return sw;
}

uint32_t get_mxcsr() { return store_mxcsr(); }

void load_mxcsr(uint32_t word) { load_mxcsr_word(word); }

uint32_t reset_mxcsr() {
    const uint32_t old = store_mxcsr();
    load_mxcsr_word(0x1F80);
    return old;
}

uint32_t update_mxcsr(uint32_t value, uint32_t mask) {
    const uint32_t old = store_mxcsr();
    load_mxcsr_word((old & ~mask) | (value & mask));
    return old;
}

uint32_t set_mxcsr_rounding(uint32_t rc) {
    const uint32_t old = store_mxcsr();
    // rc is the field in place, not a number from 0 to 3: 0x2000 rounds down, 0x4000 up, 0x6000
    // toward zero.
    if ((old & kMxcsrRound) != rc) load_mxcsr_word((old & ~kMxcsrRound) | rc);
    return old;
}

FpControlFlags update_fp_control_flags(FpControlFlags value, FpControlFlags mask) {
    const FpControlFlags current = x87_control_to_flags(store_control());
    const FpControlFlags next = (value & mask) | (current & ~mask);
    load_x87_control(flags_to_x87_control(next));
    // This is the merged value, not one read back from the hardware.
    return next;
}

FpControlFlags get_fp_status_flags() { return x87_status_to_flags(store_status()); }

FpControlFlags clear_fp_status_flags() { return x87_status_to_flags(clear_x87_status()); }

int daz_supported() {
    // Processors from before MXCSR_MASK leave the field zero, and those
    // never accept DAZ.
    alignas(16) unsigned char area[512];
    // Clearing first makes a mask field that FXSAVE does not write read as zero instead of stack
    // contents. The 16-byte alignment is required by the instruction.
    std::memset(area, 0, sizeof area);
    __asm__ volatile("fxsave %0" : "+m"(area));
    uint32_t mask;
    std::memcpy(&mask, area + 28, sizeof mask);
    // Bytes 28 to 31 hold MXCSR_MASK, and its bit 6 stands for DAZ.
    return (mask & 0x40u) != 0 ? 1 : 0;
}

int is_nan_double(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Keeps the exponent and the quiet bit and drops the sign. Infinity gives 0x7FF0 with no
    // fraction bits, hence 0. Integer tests raise no floating-point exception.
    const uint32_t high = static_cast<uint32_t>(bits >> 48) & 0x7FF8u;
    // Exponent all ones with the quiet bit clear is a NaN only with some
    // other fraction bit set; with the quiet bit set it always is.
    if (high == 0x7FF0u) return (bits & 0x0007FFFFFFFFFFFFull) != 0 ? 1 : 0;
    return high == 0x7FF8u ? 1 : 0;
}

int is_finite_double(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return ((bits >> 52) & 0x7FFu) != 0x7FFu ? 1 : 0;
}

}  // namespace zel32
