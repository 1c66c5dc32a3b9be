// Floating-point environment guards for tests that check stated values.
#pragma once

#include <cstdint>

namespace zel32::test {

uint16_t read_x87_control();
void write_x87_control(uint16_t cw);
uint32_t read_mxcsr();
void write_mxcsr(uint32_t csr);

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

}  // namespace zel32::test
