/*
 * Finds out what the processor can do and picks the code path and variant from that.
 * library_attach starts detect_processor_path, which goes through query_features to
 * build_feature_mask; the feature bits are gathered once and kept in g_feature_mask. The enable
 * mask is applied each time the kept bits are read, so it can change later without gathering them
 * again. force_processor_path overrides the detected choice. The hardware is reached only through
 * g_cpu_seam.
 */
#include "frame/cpu.h"

#include <cpuid.h>
#include <cstring>

namespace zel32 {

namespace {

int hardware_id_flag_toggles() {
    // Flip EFLAGS bit 21 and see whether the change sticks.
    unsigned long before, after;
#if defined(__x86_64__)
    // Step over the red zone: the compiler may keep locals below the stack pointer.
    __asm__ volatile(
        "leaq -128(%%rsp), %%rsp\n\t"
        "pushfq\n\t"
        "popq %0\n\t"
        "movq %0, %1\n\t"
        "xorq $0x200000, %1\n\t"
        "pushq %1\n\t"
        "popfq\n\t"
        "pushfq\n\t"
        "popq %1\n\t"
        "pushq %0\n\t"
        "popfq\n\t"
        "leaq 128(%%rsp), %%rsp\n\t"
        : "=&r"(before), "=&r"(after)
        :
        : "cc");
#else
    // The last push and pop put the first EFLAGS value back, so the flipped bit does not outlive
    // the test.
    __asm__ volatile(
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x200000, %1\n\t"
        "pushl %1\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %1\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        : "=&r"(before), "=&r"(after)
        :
        : "cc");
#endif
    // Only bit 21 decides: before 0x202 and after 0x200202 give 1, while a bit that springs back
    // leaves the two equal there and gives 0.
    return ((before ^ after) & 0x200000ul) != 0 ? 1 : 0;
}

void hardware_cpuid(uint32_t leaf, uint32_t subleaf, CpuidRegisters* out) {
    unsigned a, b, c, d;
    __cpuid_count(leaf, subleaf, a, b, c, d);
    out->eax = a;
    out->ebx = b;
    out->ecx = c;
    out->edx = d;
}

uint64_t hardware_xgetbv(uint32_t xcr) {
    // Encoded by hand so the objects need no XSAVE code-generation flag.
    uint32_t lo, hi;
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(lo), "=d"(hi) : "c"(xcr));
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

}  // namespace

const CpuSeam kHardwareCpuSeam = {&hardware_id_flag_toggles, &hardware_cpuid, &hardware_xgetbv};
// Constant initialisers put the seam in place before any load-time constructor can call
// library_attach. Pointing it elsewhere does not drop bits already gathered: g_feature_mask_valid
// must also go back to 0.
const CpuSeam* g_cpu_seam = &kHardwareCpuSeam;

int32_t g_processor_path = PATH_GENERIC;
int32_t g_processor_variant = 0;
int32_t g_avx_path_enabled = 0;
uint32_t g_feature_mask[2] = {0, 0};
int32_t g_feature_mask_valid = 0;
uint32_t g_feature_enable_mask[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};

int cpuid_available() { return g_cpu_seam->id_flag_toggles(); }

void cpuid_query(CpuidRegisters* regs, uint32_t leaf, uint32_t subleaf) {
    g_cpu_seam->cpuid(leaf, subleaf, regs);
}

int avx_state_enabled() {
    CpuidRegisters r;
    cpuid_query(&r, 1, 0);
    const uint32_t osxsave_avx = (1u << 27) | (1u << 28);
    if ((r.ecx & osxsave_avx) != osxsave_avx) return 0;
    // XGETBV faults unless the OS has set OSXSAVE, so it runs only after that test.
    return (g_cpu_seam->xgetbv(0) & 6u) == 6u ? 1 : 0;
}

// Runs CPUID without testing that it exists, so callers check cpuid_available first, as
// detect_processor_path does.
int cpu_vendor_matches() {
    CpuidRegisters r;
    cpuid_query(&r, 0, 0);
    return (r.ebx == kVendorEbx && r.edx == kVendorEdx && r.ecx == kVendorEcx) ? 1 : 0;
}

int avx_path_allowed(ProcessorCode code) {
    // Code 70 alone is gated, and the flag starts at 0, so detection passes over the AVX path
    // until the flag is set and detection runs again.
    return (code == 70 && g_avx_path_enabled == 0) ? 0 : 1;
}

int build_feature_mask(FeatureMask* out) {
    if (g_feature_mask_valid == 0) {
        // Returns 0 here and leaves out untouched; nothing is marked valid, so the next call tries
        // again.
        if (cpuid_available() == 0) return g_feature_mask_valid;
        CpuidRegisters r;
        cpuid_query(&r, 1, 0);
        const uint32_t d = r.edx, c = r.ecx;
        uint32_t m = 0;
        if (d & (1u << 23)) m |= FEATURE_MMX;
        if (d & (1u << 25)) m |= FEATURE_SSE;
        if (d & (1u << 26)) m |= FEATURE_SSE2;
        if (c & (1u << 0)) m |= FEATURE_SSE3;
        if (c & (1u << 9)) m |= FEATURE_SSSE3;
        if (c & (1u << 22)) m |= FEATURE_MOVBE;
        if (c & (1u << 19)) m |= FEATURE_SSE41;
        if (c & (1u << 20)) m |= FEATURE_SSE42;
        if (c & (1u << 28)) m |= FEATURE_AVX;
        const uint32_t osxsave_avx = (1u << 27) | (1u << 28);
        if ((c & osxsave_avx) == osxsave_avx && avx_state_enabled()) m |= FEATURE_AVX_OS;
        if (c & (1u << 25)) m |= FEATURE_AES;
        if (c & (1u << 1)) m |= FEATURE_PCLMULQDQ;
        // The bits are kept unmasked, so widening the enable mask later brings features back.
        g_feature_mask[0] = m;
        g_feature_mask[1] = 0;
        g_feature_mask_valid = 1;
    }
    out->low = g_feature_mask[0] & g_feature_enable_mask[0];
    out->high = g_feature_mask[1] & g_feature_enable_mask[1];
    return 1;
}

Status query_features(FeatureMask* out, CpuidRegisters* info) {
    FeatureMask built;
    if (build_feature_mask(&built) == 0) return STATUS_NO_CPUID;
    if (out == nullptr) return STATUS_NULL_POINTER;
    uint64_t saved;
    // out is input as well as output: its old eight bytes must be saved before the mask overwrites
    // them, or the tag would be lost.
    std::memcpy(&saved, out, sizeof saved);
    *out = built;
    if (info == nullptr) return STATUS_OK;
    if (saved == FEATURE_QUERY_TAG) {
        // With the tag, info also carries the request: its eax and ecx select leaf and subleaf,
        // then all four registers are overwritten.
        cpuid_query(info, info->eax, info->ecx);
    } else {
        cpuid_query(info, 1, 0);
    }
    return STATUS_OK;
}

Status detect_processor_path() {
    // Zeroed so that the old contents cannot match the tag and info gets leaf 1.
    FeatureMask features = {0, 0};
    CpuidRegisters info = {0, 0, 0, 0};
    int32_t path = PATH_GENERIC;
    int32_t variant = 0;
    if (query_features(&features, &info) == STATUS_OK) {
        const uint32_t f = features.low;
        // Tested from the most capable path down, because a processor with SSE4.1 normally reports
        // the older sets too. The MOVBE case must stay ahead of plain SSSE3, or variant 2 could
        // never be chosen.
        if ((f & FEATURE_AVX) && (f & FEATURE_AVX_OS) && avx_path_allowed(70)) {
            path = PATH_AVX, variant = 1;
        } else if (f & FEATURE_SSE41) {
            path = PATH_SSE41, variant = 1;
        } else if ((f & FEATURE_SSSE3) && (f & FEATURE_MOVBE)) {
            path = PATH_SSSE3, variant = 2;
        } else if (f & FEATURE_SSSE3) {
            path = PATH_SSSE3, variant = 1;
        } else if (f & FEATURE_SSE3) {
            path = PATH_SSE3, variant = 1;
        } else if (f & FEATURE_SSE2) {
            path = PATH_SSE2, variant = 1;
        }
    }
    g_processor_path = path;
    g_processor_variant = variant;
    // The path is already stored here, so STATUS_OTHER_VENDOR does not mean that detection fell
    // back to generic.
    return (cpuid_available() && cpu_vendor_matches()) ? STATUS_OK : STATUS_OTHER_VENDOR;
}

int set_feature_enable_mask(uint32_t low, uint32_t high) {
    g_feature_enable_mask[0] = low;
    g_feature_enable_mask[1] = high;
    return 1;
}

int restrict_features(uint32_t low, uint32_t high) {
    set_feature_enable_mask(low, high);
    return 0;
}

// Does not consult the feature mask or g_avx_path_enabled: the caller must know that the processor
// can run the path.
Status force_processor_path(ProcessorCode code) {
    int32_t path, variant = 1;
    switch (code) {
        case -1: case 0: case 1: case 2: case 3: case 4: case 5: case 16: case 64: case 96:
            path = PATH_GENERIC, variant = 0;
            break;
        case 6: case 7: case 9: case 17: case 65:
            path = PATH_SSE2;
            break;
        case 8: case 10: case 11: case 32: case 66:
            path = PATH_SSE3;
            break;
        case 33: case 34: case 67:
            path = PATH_SSSE3;
            break;
        case 36:
            path = PATH_SSSE3, variant = 2;
            break;
        case 35: case 68:
            // Clears 0xC80 from the low word: SSE4.2, AES and PCLMULQDQ. The next group clears
            // 0xC00 and so keeps SSE4.2. Codes outside these two groups leave the enable mask as
            // it was.
            restrict_features(0xFFFFF37Fu, 0xFFFFFFFFu);
            path = PATH_SSE41;
            break;
        case 37: case 69:
            restrict_features(0xFFFFF3FFu, 0xFFFFFFFFu);
            path = PATH_SSE41;
            break;
        case 38: case 71:
            path = PATH_SSE41;
            break;
        case 70:
            path = PATH_AVX;
            break;
        default:
            // Leaves before the stores below, so an unknown code keeps the current path and
            // variant.
            return STATUS_BAD_PROCESSOR_CODE;
    }
    g_processor_path = path;
    g_processor_variant = variant;
    return STATUS_OK;
}

int library_attach(void* /*module*/, uint32_t reason, void* /*reserved*/) {
    // The status is dropped on purpose of loading: a zero result would make the Windows loader
    // reject the DLL, and a usable path is set for other vendors too.
    if (reason == 1) detect_processor_path();
    return 1;
}

}  // namespace zel32
