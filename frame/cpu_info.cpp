/*
 * Answers single questions about the processor by running CPUID afresh through cpuid_query and
 * picking bits out of the result. Nothing is kept between calls, and neither the gathered feature
 * mask nor the enable mask is consulted, so restrict_features does not change these answers.
 * fill_processor_info collects the same facts in one record, and cache_size_from_table matches the
 * leaf 2 descriptors against a caller's table.
 */
#include "frame/cpu_info.h"

namespace zel32 {

namespace {

CpuidRegisters leaf(uint32_t n) {
    CpuidRegisters r;
    cpuid_query(&r, n, 0);
    return r;
}

int bit(uint32_t word, int n) { return static_cast<int>((word >> n) & 1u); }

int multiple_logical(const CpuidRegisters& l1) {
    // HTT alone is not enough: the logical-processor count must exceed one.
    return (bit(l1.edx, 28) && ((l1.ebx >> 16) & 0xFFu) > 1u) ? 1 : 0;
}

}  // namespace

uint32_t cpuid_max_leaf() { return leaf(0).eax; }

int has_tsc() { return bit(leaf(1).edx, 4); }
int has_mmx() { return bit(leaf(1).edx, 23); }
int has_sse() { return bit(leaf(1).edx, 25); }
int has_sse2() { return bit(leaf(1).edx, 26); }
int has_multiple_logical_processors() { return multiple_logical(leaf(1)); }
int has_sse3() { return bit(leaf(1).ecx, 0); }
int has_ssse3() { return bit(leaf(1).ecx, 9); }
int has_sse41() { return bit(leaf(1).ecx, 19); }
int has_sse42() { return bit(leaf(1).ecx, 20); }
int has_movbe() { return bit(leaf(1).ecx, 22); }

int cores_per_package() {
    // Leaf 4 exists only from a highest standard leaf of 4 up.
    if (static_cast<int32_t>(cpuid_max_leaf()) < 4) return 1;
    // Bits 31:26 hold the core count less one: a field of 3 gives 4.
    return static_cast<int>(leaf(4).eax >> 26) + 1;
}

int has_long_mode() {
    // Leaf 0x80000000 reports the highest extended leaf; without this test an unsupported leaf
    // could return unrelated data.
    if (leaf(0x80000000u).eax < 0x80000001u) return 0;
    return bit(leaf(0x80000001u).edx, 29);
}

void fill_processor_info(ProcessorInfo* info) {
    const CpuidRegisters l1 = leaf(1);
    const CpuidRegisters l2 = leaf(2);
    // Base and extended fields stay separate: EAX 0x000306A9 gives family 6, model 0xA, stepping 9
    // and extended model 3.
    info->family = (l1.eax >> 8) & 0xFu;
    info->stepping = l1.eax & 0xFu;
    info->model = (l1.eax >> 4) & 0xFu;
    info->processor_type = (l1.eax >> 12) & 0x3u;
    info->feature_edx = l1.edx;
    info->leaf2_eax = l2.eax;
    info->leaf2_edx = l2.edx;
    info->mmx = bit(l1.edx, 23);
    info->sse = bit(l1.edx, 25);
    info->sse2 = bit(l1.edx, 26);
    info->multiple_logical = multiple_logical(l1);
    info->sse3 = bit(l1.ecx, 0);
    info->long_mode = has_long_mode();
    info->ssse3 = bit(l1.ecx, 9);
    info->cores_per_package = cores_per_package();
    info->sse41 = bit(l1.ecx, 19);
    info->sse42 = bit(l1.ecx, 20);
    info->extended_family = (l1.eax >> 20) & 0xFFu;
    info->extended_model = (l1.eax >> 16) & 0xFu;
    info->movbe = bit(l1.ecx, 22);
    info->avx = bit(l1.ecx, 28);
    info->osxsave = bit(l1.ecx, 27);
}

// RDTSC does not serialise, so nearby instructions may execute on either side of the read.
uint64_t read_time_stamp() { return __builtin_ia32_rdtsc(); }

int leaf2_descriptor_bytes(const CpuidRegisters& leaf2, uint8_t out[15]) {
    const uint32_t regs[4] = {leaf2.eax, leaf2.ebx, leaf2.ecx, leaf2.edx};
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (regs[i] == 0 || (regs[i] & 0x80000000u) != 0) continue;
        // Skipping the count byte leaves at most 3 + 4 + 4 + 4 = 15 bytes, the size of out. Zero
        // bytes in a used register are counted too: EAX 0x00000001 yields three.
        for (int b = (i == 0 ? 1 : 0); b < 4; ++b) out[n++] = static_cast<uint8_t>(regs[i] >> (8 * b));
    }
    return n;
}

int32_t cache_size_from_table(const CacheTableEntry* table) {
    const CpuidRegisters l2 = leaf(2);
    if ((l2.eax & 0xFFu) != 1u) return -1;
    uint8_t bytes[15];
    const int n = leaf2_descriptor_bytes(l2, bytes);
    if (n == 0) return -1;
    // Table order decides, not register order: if bytes 5 and 7 are both reported, whichever entry
    // comes first in the table wins.
    for (const CacheTableEntry* e = table; e->descriptor != 0; ++e) {
        const uint8_t want = static_cast<uint8_t>(e->descriptor);
        for (int k = 0; k < n; ++k) {
            if (bytes[k] == want) return e->size;
        }
    }
    return -1;
}

}  // namespace zel32
