#include "support/fpu.h"

namespace zel32::test {

uint16_t read_x87_control() {
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

void write_x87_control(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

uint32_t read_mxcsr() {
    uint32_t csr;
    __asm__ volatile("stmxcsr %0" : "=m"(csr));
    return csr;
}

void write_mxcsr(uint32_t csr) { __asm__ volatile("ldmxcsr %0" : : "m"(csr)); }

}  // namespace zel32::test
