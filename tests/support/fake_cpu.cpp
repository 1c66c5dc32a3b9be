/*
 * Answers processor probes from a FakeProcessor that the test owns and must keep alive for the
 * whole scope. The scope saves the detection globals, then points g_fake at that object and
 * installs kFakeSeam, whose functions read their answers through the pointer and record CPUID and
 * XGETBV calls in it.
 */
#include "support/fake_cpu.h"

namespace zel32::test {

namespace {

FakeProcessor* g_fake = nullptr;

int fake_id_flag_toggles() { return g_fake->has_cpuid ? 1 : 0; }

void fake_cpuid(uint32_t leaf, uint32_t subleaf, CpuidRegisters* out) {
    FakeProcessor& p = *g_fake;
    ++p.cpuid_calls;
    p.last_leaf = leaf;
    p.last_subleaf = subleaf;
    *out = CpuidRegisters{0, 0, 0, 0};
    switch (leaf) {
        // vendor is kept in EBX, EDX, ECX order but the registers are filled as EAX, EBX, ECX,
        // EDX, hence indices 0, 2, 1.
        case 0:
            *out = CpuidRegisters{2, p.vendor[0], p.vendor[2], p.vendor[1]};
            break;
        case 1:
            out->ecx = p.leaf1_ecx;
            out->edx = p.leaf1_edx;
            break;
        case 2:
            *out = p.leaf2;
            break;
        default:
            // Echo the query so callers can see which leaf and subleaf ran.
            *out = CpuidRegisters{leaf, 0xFEEDu, subleaf, 0xBEEFu};
            break;
    }
}

uint64_t fake_xgetbv(uint32_t) {
    ++g_fake->xgetbv_calls;
    return g_fake->xcr0;
}

const CpuSeam kFakeSeam = {&fake_id_flag_toggles, &fake_cpuid, &fake_xgetbv};

}  // namespace

FakeProcessorScope::FakeProcessorScope(FakeProcessor& cpu)
    : saved_seam_(g_cpu_seam),
      saved_path_(g_processor_path),
      saved_variant_(g_processor_variant),
      saved_valid_(g_feature_mask_valid),
      saved_mask_{g_feature_mask[0], g_feature_mask[1]},
      saved_enable_{g_feature_enable_mask[0], g_feature_enable_mask[1]} {
    g_fake = &cpu;
    g_cpu_seam = &kFakeSeam;
    // Masks found before the scope must not stand in for the fake processor's. The path and
    // variant keep their values here.
    g_feature_mask_valid = 0;
    g_feature_mask[0] = g_feature_mask[1] = 0;
    g_feature_enable_mask[0] = g_feature_enable_mask[1] = 0xFFFFFFFFu;
}

FakeProcessorScope::~FakeProcessorScope() {
    // The seam goes back before g_fake is cleared, because the fake functions dereference it
    // without a null check.
    g_cpu_seam = saved_seam_;
    g_fake = nullptr;
    g_processor_path = saved_path_;
    g_processor_variant = saved_variant_;
    g_feature_mask_valid = saved_valid_;
    g_feature_mask[0] = saved_mask_[0];
    g_feature_mask[1] = saved_mask_[1];
    g_feature_enable_mask[0] = saved_enable_[0];
    g_feature_enable_mask[1] = saved_enable_[1];
}

}  // namespace zel32::test
