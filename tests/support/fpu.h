// Floating-point environment guards: tests that expect exact results set
// the control state those results assume, and restore the caller's.
#pragma once

#include <cstdint>

namespace zel32::test {

uint16_t read_x87_control();
void write_x87_control(uint16_t cw);
uint32_t read_mxcsr();
void write_mxcsr(uint32_t csr);

// The x87 tag word, two bits a register (11: empty). Every routine returns
// with the register stack empty, kX87StackEmpty; a value left behind would
// overflow the caller's stack later on.
uint16_t read_x87_tags();
constexpr uint16_t kX87StackEmpty = 0xFFFF;

// Sets the x87 control word for a scope (0x027F: 53-bit precision, nearest,
// all exceptions masked, as the platform starts threads) and restores it.
class X87ControlScope {
public:
    explicit X87ControlScope(uint16_t cw = 0x027F) : saved_(read_x87_control()) { write_x87_control(cw); }
    ~X87ControlScope() { write_x87_control(saved_); }
    X87ControlScope(const X87ControlScope&) = delete;
    X87ControlScope& operator=(const X87ControlScope&) = delete;

private:
    uint16_t saved_;
};

// Sets MXCSR for a scope and restores it.
class MxcsrScope {
public:
    explicit MxcsrScope(uint32_t csr) : saved_(read_mxcsr()) { write_mxcsr(csr); }
    ~MxcsrScope() { write_mxcsr(saved_); }
    MxcsrScope(const MxcsrScope&) = delete;
    MxcsrScope& operator=(const MxcsrScope&) = delete;

private:
    uint32_t saved_;
};

constexpr uint32_t kMxcsrDefault = 0x1F80;
constexpr uint32_t kMxcsrRoundDown = 0x3F80;
constexpr uint32_t kMxcsrRoundUp = 0x5F80;
constexpr uint32_t kMxcsrRoundZero = 0x7F80;
constexpr uint32_t kMxcsrFtz = 0x8000;
constexpr uint32_t kMxcsrDaz = 0x0040;

// One rounding mode for both units: MXCSR (all exceptions masked) for the
// SIMD paths and the test's own SSE references, the x87 control word
// (53-bit precision, exceptions masked) for the generic path.
struct Rounding {
    const char* name;
    uint32_t mxcsr;
    uint16_t x87;
};
constexpr Rounding kNearest{"nearest", kMxcsrDefault, 0x027F};
constexpr Rounding kDownward{"downward", kMxcsrRoundDown, 0x067F};
constexpr Rounding kUpward{"upward", kMxcsrRoundUp, 0x0A7F};
constexpr Rounding kTowardZero{"toward zero", kMxcsrRoundZero, 0x0E7F};
// Indexed by the rounding-control field both units share (0 nearest,
// 1 down, 2 up, 3 toward zero).
constexpr Rounding kRoundings[4] = {kNearest, kDownward, kUpward, kTowardZero};

// Sets one rounding mode in both units for a scope and restores both.
class RoundingScope {
public:
    explicit RoundingScope(const Rounding& r) : mxcsr_(r.mxcsr), x87_(r.x87) {}

private:
    MxcsrScope mxcsr_;
    X87ControlScope x87_;
};

}  // namespace zel32::test
