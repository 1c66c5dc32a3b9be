#include "support/fpu.h"

#include <cstring>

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

uint16_t read_x87_tags() {
    // The 28-byte environment holds the tag word at byte 8. fnstenv masks
    // every exception after storing it; fldenv puts the caller's back.
    unsigned char env[28];
    __asm__ volatile("fnstenv %0" : "=m"(env));
    __asm__ volatile("fldenv %0" : : "m"(env));
    uint16_t tags;
    std::memcpy(&tags, env + 8, sizeof tags);
    return tags;
}

}  // namespace zel32::test
