// A made-up processor behind the CPUID seam. While a FakeProcessorScope is
// alive every CPUID, XGETBV and EFLAGS.ID probe of the library answers from
// the FakeProcessor; on exit the detection globals are restored.
#pragma once

#include <cstdint>

#include "frame/cpu.h"

namespace zel32::test {

struct FakeProcessor {
    bool has_cpuid = true;
    uint32_t vendor[3] = {kVendorEbx, kVendorEdx, kVendorEcx};  // EBX, EDX, ECX of leaf 0
    uint32_t leaf1_ecx = 0;
    uint32_t leaf1_edx = 0;
    CpuidRegisters leaf2 = {0, 0, 0, 0};
    uint64_t xcr0 = 0;

    // Observations.
    int xgetbv_calls = 0;
    int cpuid_calls = 0;
    uint32_t last_leaf = 0, last_subleaf = 0;

    static FakeProcessor other_vendor() {
        FakeProcessor p;
        p.vendor[0] = 0x68747541u;  // any identification but the one the table encodes
        p.vendor[1] = 0x69746E65u;
        p.vendor[2] = 0x444D4163u;
        return p;
    }
};

class FakeProcessorScope {
public:
    explicit FakeProcessorScope(FakeProcessor& cpu);
    ~FakeProcessorScope();
    FakeProcessorScope(const FakeProcessorScope&) = delete;
    FakeProcessorScope& operator=(const FakeProcessorScope&) = delete;

private:
    const CpuSeam* saved_seam_;
    int32_t saved_path_, saved_variant_, saved_valid_;
    uint32_t saved_mask_[2], saved_enable_[2];
};

}  // namespace zel32::test
