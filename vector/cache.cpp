#include "vector/cache.h"

#include "frame/cpu.h"

namespace zel32 {

namespace {

// Second- and third-level cache descriptors with their size codes, largest
// first, so the first match is the largest cache. A code c stands for
// (c >> 4) << ((c & 15) + 18) bytes; the table ends at its 0 byte.
const uint8_t CACHE_DESCRIPTOR_TABLE[87] = {
    0xEC, 0xC3, 0xEB, 0x93, 0x4D, 0x16, 0xEA, 0x34, 0x4C, 0x34, 0xE4, 0x15, 0xDE, 0x15, 0x4B, 0x15,
    0x47, 0x15, 0x4E, 0x33, 0x4A, 0x33, 0xE3, 0x14, 0xDD, 0x14, 0xD8, 0x14, 0x49, 0x14, 0x29, 0x14,
    0x46, 0x14, 0x48, 0x32, 0xE2, 0x13, 0xDC, 0x13, 0xD7, 0x13, 0xD2, 0x13, 0x25, 0x13, 0x7D, 0x13,
    0x85, 0x13, 0x45, 0x13, 0xD6, 0x12, 0xD1, 0x12, 0x23, 0x12, 0x87, 0x12, 0x7C, 0x12, 0x78, 0x12,
    0x84, 0x12, 0x44, 0x12, 0xD0, 0x11, 0x22, 0x11, 0x7B, 0x11, 0x80, 0x11, 0x86, 0x11, 0x3E, 0x11,
    0x7F, 0x11, 0x83, 0x11, 0x43, 0x11, 0x00,
};

}  // namespace

int32_t query_largest_cache() {
    CpuidRegisters r;
    cpuid_query(&r, 0, 0);
    if (r.ebx != kVendorEbx || r.edx != kVendorEdx || r.ecx != kVendorEcx) return CACHE_SIZE_NONE;

    cpuid_query(&r, 2, 0);
    if ((r.eax & 0xFF) != 1) return CACHE_SIZE_NONE;

    // A register with bit 31 set carries no descriptors; EAX's low byte is
    // the count, not a descriptor.
    uint32_t regs[4] = {r.eax, r.ebx, r.ecx, r.edx};
    uint8_t bytes[15];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (regs[i] & 0x80000000u) regs[i] = 0;
        if (regs[i] == 0) continue;
        for (int b = (i == 0 ? 1 : 0); b < 4; ++b) bytes[n++] = static_cast<uint8_t>(regs[i] >> (8 * b));
    }
    if (n == 0) return CACHE_SIZE_NONE;

    for (const uint8_t* e = CACHE_DESCRIPTOR_TABLE; e[0] != 0; e += 2) {
        for (int k = 0; k < n; ++k) {
            if (bytes[k] == e[0]) return static_cast<int32_t>((e[1] >> 4) << ((e[1] & 15) + 18));
        }
    }
    return CACHE_SIZE_NONE;
}

}  // namespace zel32
