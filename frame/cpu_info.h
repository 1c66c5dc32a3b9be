// Processor information services beside detection: single CPUID feature
// tests, a processor information record, the time-stamp counter and a
// cache-size lookup against a caller's descriptor table. They run CPUID
// through the same seam as detection, but without first testing whether
// the instruction exists: they are for callers that already know it does.
#pragma once

#include "frame/cpu.h"

namespace zel32 {

// 23 words, each a flag (0 or 1) or a field of CPUID leaf 1 or 2.
struct ProcessorInfo {
    uint32_t family;              // leaf 1 EAX bits 11:8
    uint32_t stepping;            // leaf 1 EAX bits 3:0
    uint32_t model;               // leaf 1 EAX bits 7:4
    uint32_t processor_type;      // leaf 1 EAX bits 13:12
    uint32_t feature_edx;         // leaf 1 EDX
    uint32_t leaf2_eax;
    uint32_t leaf2_edx;
    uint32_t mmx;
    uint32_t reserved;            // never written by fill_processor_info
    uint32_t sse;
    uint32_t sse2;
    uint32_t multiple_logical;    // as has_multiple_logical_processors
    uint32_t sse3;
    uint32_t long_mode;           // as has_long_mode
    uint32_t ssse3;
    uint32_t cores_per_package;   // as cores_per_package
    uint32_t sse41;
    uint32_t sse42;
    uint32_t extended_family;     // leaf 1 EAX bits 27:20
    uint32_t extended_model;      // leaf 1 EAX bits 19:16
    uint32_t movbe;
    uint32_t avx;
    uint32_t osxsave;
};
static_assert(sizeof(ProcessorInfo) == 23 * 4, "ProcessorInfo is 23 consecutive words");

// One entry of a caller's cache table; the table ends at a zero descriptor.
struct CacheTableEntry {
    int32_t descriptor;  // only the low byte is compared
    int32_t size;        // bytes
};

uint32_t cpuid_max_leaf();
int has_tsc();
int has_mmx();
int has_sse();
int has_sse2();
int has_multiple_logical_processors();
int has_sse3();
int has_ssse3();
int has_sse41();
int has_sse42();
int has_movbe();
int cores_per_package();
int has_long_mode();
void fill_processor_info(ProcessorInfo* info);
uint64_t read_time_stamp();

// The size of the first table entry whose descriptor byte CPUID leaf 2
// reports, or -1 (no such entry, no descriptors, or a leaf 2 that needs
// more than one execution). No vendor test.
int32_t cache_size_from_table(const CacheTableEntry* table);

// The descriptor bytes of one leaf-2 answer into out[15]; returns how many.
// A register with bit 31 set, or zero, carries none; the low byte of EAX is
// the execution count, not a descriptor.
int leaf2_descriptor_bytes(const CpuidRegisters& leaf2, uint8_t out[15]);

}  // namespace zel32
