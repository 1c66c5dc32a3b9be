// The steps of creating, freeing and sizing a record, shared by the complex
// and the real FFT entries: each passes its record type, id, the path's
// size query and initialisation.
#pragma once

#include "fft/record/record.h"
#include "frame/memory.h"

namespace zel32 {
namespace {

template <typename Spec>
using RecordSizes = Status (*)(int32_t order, int32_t flag, AlgorithmHint hint, int32_t* spec_bytes,
                               int32_t* init_bytes, int32_t* work_bytes);
template <typename Spec>
using RecordInit = Status (*)(Spec** out, int32_t order, int32_t flag, AlgorithmHint hint, void* memory,
                              void* scratch);

// Sizes, allocates and initialises a record. Every failure releases what
// was allocated and leaves *out alone.
template <typename Spec>
Status create_record(Spec** out, int order, int flag, AlgorithmHint hint, RecordSizes<Spec> sizes,
                     RecordInit<Spec> init) {
    if (out == nullptr) return STATUS_NULL_POINTER;
    int32_t spec_bytes, init_bytes, work_bytes;
    if (Status s = sizes(order, flag, hint, &spec_bytes, &init_bytes, &work_bytes)) return s;
    // The block is 32-byte aligned, so the record starts at the block
    // itself and freeing the record releases the block.
    void* block = generic::malloc_aligned(spec_bytes);
    if (block == nullptr) return STATUS_NO_MEMORY;
    void* scratch = nullptr;
    if (init_bytes > 0) {
        scratch = generic::malloc_aligned(init_bytes);
        if (scratch == nullptr) {
            generic::free_aligned(block);
            return STATUS_NO_MEMORY;
        }
    }
    Spec* record = nullptr;
    const Status s = init(&record, order, flag, hint, block, scratch);
    generic::free_aligned(scratch);
    if (s != STATUS_OK) {
        generic::free_aligned(block);
        return s;
    }
    record->owns_memory = 1;
    *out = record;
    return STATUS_OK;
}

// Freeing clears the id, so a stale pointer to a record the caller still
// holds answers STATUS_BAD_CONTEXT; only a block the create call allocated
// is released.
inline Status free_record(FftSpec* spec, int32_t id) {
    if (spec == nullptr) return STATUS_NULL_POINTER;
    if (spec->id != id) return STATUS_BAD_CONTEXT;
    spec->id = 0;
    if (spec->owns_memory == 1) generic::free_aligned(spec);
    return STATUS_OK;
}

// The caller provides 32 bytes more than the transforms use, for aligning
// the buffer up to 32. The output pointer is checked first.
inline Status record_buffer_size(const FftSpec* spec, int32_t id, int* bytes) {
    if (bytes == nullptr || spec == nullptr) return STATUS_NULL_POINTER;
    if (spec->id != id) return STATUS_BAD_CONTEXT;
    *bytes = spec->work_bytes > 0 ? spec->work_bytes + 32 : 0;
    return STATUS_OK;
}

// The work area of one transform with a record: none when the record needs
// none; else a caller's buffer from its first multiple of 32 (it holds
// work_bytes + 32 bytes, the size the query reports), or, without one, a
// block of the transform's own, released when the transform returns.
class TransformWork {
public:
    TransformWork(const FftSpec* spec, void* buffer) {
        if (spec->work_bytes <= 0) return;
        needed_ = true;
        work_ = buffer != nullptr ? align_up_32(buffer) : (allocated_ = generic::malloc_aligned(spec->work_bytes));
    }
    ~TransformWork() { generic::free_aligned(allocated_); }
    TransformWork(const TransformWork&) = delete;
    TransformWork& operator=(const TransformWork&) = delete;

    // The allocation failed: the transform answers STATUS_NO_MEMORY.
    bool missing() const { return needed_ && work_ == nullptr; }
    float* get() const { return static_cast<float*>(work_); }

private:
    bool needed_ = false;
    void* work_ = nullptr;
    void* allocated_ = nullptr;
};

}  // namespace
}  // namespace zel32
