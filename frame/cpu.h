// Processor detection: the feature mask, path selection and the seam through
// which every CPUID, XGETBV and flags-toggle use goes.
#pragma once

#include "frame/paths.h"

namespace zel32 {

// Statuses of the detection routines (positive, unlike the export statuses).
constexpr Status STATUS_NO_CPUID = 36;
constexpr Status STATUS_OTHER_VENDOR = 20;
constexpr Status STATUS_BAD_PROCESSOR_CODE = 21;

enum FeatureBit : uint32_t {
    FEATURE_MMX = 0x001,
    FEATURE_SSE = 0x002,
    FEATURE_SSE2 = 0x004,
    FEATURE_SSE3 = 0x008,
    FEATURE_SSSE3 = 0x010,
    FEATURE_MOVBE = 0x020,
    FEATURE_SSE41 = 0x040,
    FEATURE_SSE42 = 0x080,
    FEATURE_AVX = 0x100,
    FEATURE_AVX_OS = 0x200,
    FEATURE_AES = 0x400,
    FEATURE_PCLMULQDQ = 0x800,
};

// 64-bit feature set as two words, low first; only the low word carries bits.
struct FeatureMask {
    uint32_t low;
    uint32_t high;
};

// CPUID outputs in the order the instruction returns them.
struct CpuidRegisters {
    uint32_t eax, ebx, ecx, edx;
};

using ProcessorCode = int32_t;

// The eight bytes "getinfoa" in memory order: a FeatureMask preloaded with
// them asks query_features for a caller-chosen CPUID leaf.
constexpr uint64_t FEATURE_QUERY_TAG = 0x616f666e69746567ull;

// Vendor identification (CPUID leaf 0: EBX, EDX, ECX) whose leaf-2 cache
// descriptors the cache table encodes.
constexpr uint32_t kVendorEbx = 0x756E6547u;
constexpr uint32_t kVendorEdx = 0x49656E69u;
constexpr uint32_t kVendorEcx = 0x6C65746Eu;

// Everything that touches the processor's identification goes through here,
// so tests can present made-up processors.
struct CpuSeam {
    int (*id_flag_toggles)();  // 1 when EFLAGS.ID can be flipped (CPUID exists)
    void (*cpuid)(uint32_t leaf, uint32_t subleaf, CpuidRegisters* out);
    uint64_t (*xgetbv)(uint32_t xcr);
};

extern const CpuSeam kHardwareCpuSeam;
extern const CpuSeam* g_cpu_seam;

extern int32_t g_processor_path;
extern int32_t g_processor_variant;
extern int32_t g_avx_path_enabled;
extern uint32_t g_feature_mask[2];
extern int32_t g_feature_mask_valid;
extern uint32_t g_feature_enable_mask[2];

int library_attach(void* module, uint32_t reason, void* reserved);
Status detect_processor_path();
Status query_features(FeatureMask* out, CpuidRegisters* info);
int build_feature_mask(FeatureMask* out);
int avx_path_allowed(ProcessorCode code);
int cpuid_available();
int avx_state_enabled();
int cpu_vendor_matches();
void cpuid_query(CpuidRegisters* regs, uint32_t leaf, uint32_t subleaf);
Status force_processor_path(ProcessorCode code);
int restrict_features(uint32_t low, uint32_t high);
int set_feature_enable_mask(uint32_t low, uint32_t high);

}  // namespace zel32
