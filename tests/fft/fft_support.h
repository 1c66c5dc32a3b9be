// Helpers of the FFT tests: each path's record routines by path index, and
// references computed in long double for the table contents.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "fft/record/record.h"
#include "fft/record/tables.h"
#include "fft/tuning.h"
#include "support/bits.h"
#include "support/paths.h"

namespace zel32::test {

struct FftRecordRoutines {
    Status (*sizes)(int32_t order, int32_t flag, AlgorithmHint hint, int32_t* spec, int32_t* init, int32_t* work);
    Status (*init)(FftSpec** out, int32_t order, int32_t flag, AlgorithmHint hint, void* memory, void* scratch);
    Status (*zero)(void* block, int32_t nbytes);
    void* (*twiddles)(int32_t order, const float* sine, int32_t sine_order, float* dest);
};

inline const FftRecordRoutines kFftRecord[kPathCount] = {
    {generic::fft_spec_sizes, generic::fft_spec_init, generic::zero_bytes, generic::build_fft_twiddles},
    {sse2::fft_spec_sizes, sse2::fft_spec_init, sse2::zero_bytes, sse2::build_fft_twiddles},
    {sse3::fft_spec_sizes, sse3::fft_spec_init, sse3::zero_bytes, sse3::build_fft_twiddles},
    {ssse3::fft_spec_sizes, ssse3::fft_spec_init, ssse3::zero_bytes, ssse3::build_fft_twiddles},
    {sse41::fft_spec_sizes, sse41::fft_spec_init, sse41::zero_bytes, sse41::build_fft_twiddles},
    {avx::fft_spec_sizes, avx::fft_spec_init, avx::zero_bytes, avx::build_fft_twiddles},
};

inline const FftTuning& fft_tuning(int path) { return kFftTuning[path]; }

// What the record helpers below need of a kind of record (FftSpec here,
// RealFftSpec in real_support.h): its id, each path's size query and
// initialisation, and each path's create and free exports.
template <typename Spec>
struct RecordKind;

template <>
struct RecordKind<FftSpec> {
    static constexpr int32_t kId = FFT_SPEC_ID;
    static auto sizes(int path) { return kFftRecord[path].sizes; }
    static auto init(int path) { return kFftRecord[path].init; }
    static auto create(int path) { return table().fft_create_spec[path]; }
    static auto release(int path) { return table().fft_free_spec[path]; }
};

// A record made by the path's own size query and initialisation in memory
// the test holds; its owner flag stays 0.
template <typename Spec>
struct HeldSpec {
    HeldSpec(int path, int32_t order, int32_t flag, AlgorithmHint hint = HINT_NONE) {
        status = RecordKind<Spec>::sizes(path)(order, flag, hint, &spec_bytes, &init_bytes, &work_bytes);
        if (status != STATUS_OK) return;
        memory.resize(static_cast<size_t>(spec_bytes));
        scratch.resize(static_cast<size_t>(init_bytes) + 1);
        status = RecordKind<Spec>::init(path)(&spec, order, flag, hint, memory.data(),
                                              init_bytes > 0 ? scratch.data() : nullptr);
    }
    Status status;
    int32_t spec_bytes = 0, init_bytes = 0, work_bytes = 0;
    std::vector<unsigned char> memory, scratch;
    Spec* spec = nullptr;
};
using HeldRecord = HeldSpec<FftSpec>;

// A block of `bytes` at `offset` from a 64-byte boundary with canaries
// around it, from malloc (it may not be available: large records on a
// 32-bit process): where a record is laid out, to see that it stays inside.
class CanaryBlock {
public:
    static constexpr unsigned char kCanary = 0xC3;
    static constexpr size_t kMargin = 128;
    CanaryBlock(size_t bytes, size_t offset) : bytes_(bytes), offset_(offset) {
        raw_ = static_cast<unsigned char*>(std::malloc(bytes + offset + 2 * kMargin + 64));
        if (raw_ == nullptr) return;
        unsigned char* base = raw_ + kMargin;
        base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
        at_ = base + offset;
        std::memset(raw_, kCanary, size_t(at_ - raw_));
        std::memset(at_ + bytes, kCanary, kMargin);
    }
    ~CanaryBlock() { std::free(raw_); }
    CanaryBlock(const CanaryBlock&) = delete;
    CanaryBlock& operator=(const CanaryBlock&) = delete;
    bool ok() const { return raw_ != nullptr; }
    unsigned char* get() const { return at_; }
    bool outside_intact() const {
        for (const unsigned char* p = raw_; p < at_; ++p)
            if (*p != kCanary) return false;
        for (const unsigned char* p = at_ + bytes_; p < at_ + bytes_ + kMargin; ++p)
            if (*p != kCanary) return false;
        return true;
    }

private:
    size_t bytes_, offset_;
    unsigned char* raw_ = nullptr;
    unsigned char* at_ = nullptr;
};

// Whether an order may fail to find memory in this process: orders 26 and
// 27 (records and arrays of gigabytes) in a 32-bit Windows process.
#if defined(_WIN32) && !defined(_WIN64)
constexpr bool kSmallAddressSpace = true;
#else
constexpr bool kSmallAddressSpace = false;
#endif
inline bool may_lack_memory(int order) { return kSmallAddressSpace && order >= 26; }

// Test data made from the index, so that the input of the largest orders
// can be formed again for the comparison instead of being kept: values in
// [-1, 1).
inline float sample(uint64_t i) {
    uint64_t z = (i + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z ^= z >> 31;
    return float(int32_t(uint32_t(z >> 8) << 8)) * 0x1p-31f;
}

// The scaling fields a record of 2^order points holds for a create flag.
struct Scaling {
    int32_t forward, inverse;
    uint32_t factor_bits;
};

inline Scaling expected_scaling(int32_t flag, int32_t order) {
    const uint32_t inverse_n = uint32_t(127 - order) << 23;  // 2^-order
    switch (flag) {
        case SCALE_FORWARD_BY_N: return {1, 0, inverse_n};
        case SCALE_INVERSE_BY_N: return {0, 1, inverse_n};
        case SCALE_BY_SQRT_N:
            // 2^(-order/2), or 0.70710677 (0x3F3504F3) scaled for odd orders.
            return {1, 1, order % 2 == 0 ? uint32_t(127 - order / 2) << 23 : 0x3F3504F3u - (uint32_t(order / 2) << 23)};
        default: return {0, 0, 0u};
    }
}

constexpr int32_t kAllFlags[] = {SCALE_FORWARD_BY_N, SCALE_INVERSE_BY_N, SCALE_BY_SQRT_N, SCALE_NONE};

// A record made by the path's create export (through the dispatch table),
// freed with the path's free at scope exit.
template <typename Spec>
class CreatedSpec {
public:
    CreatedSpec(int path, int order, int flag) : path_(path) {
        status_ = RecordKind<Spec>::create(path)(&spec_, order, flag, HINT_NONE);
    }
    ~CreatedSpec() {
        if (spec_ != nullptr) RecordKind<Spec>::release(path_)(spec_);
    }
    CreatedSpec(const CreatedSpec&) = delete;
    CreatedSpec& operator=(const CreatedSpec&) = delete;
    Status status() const { return status_; }
    const Spec* get() const { return spec_; }

private:
    int path_;
    Status status_ = STATUS_OK;
    Spec* spec_ = nullptr;
};
using CreatedRecord = CreatedSpec<FftSpec>;

// --- Checks shared by the record and entry tests of both kinds --------------

// A size query's outputs, preset to a value no query writes.
constexpr int32_t kUnsetSize = -12345;
struct RecordSizes {
    int32_t spec = kUnsetSize, init = kUnsetSize, work = kUnsetSize;
};

// The path's size query into a RecordSizes, as a callable.
template <typename Spec>
struct QuerySizes {
    Status operator()(int path, int32_t order, int32_t flag, RecordSizes* s, AlgorithmHint hint = HINT_NONE) const {
        return RecordKind<Spec>::sizes(path)(order, flag, hint, &s->spec, &s->init, &s->work);
    }
};

// A failing size query: which outputs are null, and its status.
struct SizeStatusCase {
    int32_t order, flag;
    bool null_spec, null_init, null_work;
    Status want;
};

// On every path each case answers its status and writes no output.
template <typename Spec, size_t N>
void expect_size_statuses(const SizeStatusCase (&cases)[N]) {
    for_each_path([&](int path) {
        for (const SizeStatusCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "order " << c.order << " flag " << c.flag);
            RecordSizes s;
            EXPECT_EQ(RecordKind<Spec>::sizes(path)(c.order, c.flag, HINT_NONE, c.null_spec ? nullptr : &s.spec,
                                                    c.null_init ? nullptr : &s.init, c.null_work ? nullptr : &s.work),
                      c.want);
            EXPECT_EQ(s.spec, kUnsetSize);
            EXPECT_EQ(s.init, kUnsetSize);
            EXPECT_EQ(s.work, kUnsetSize);
        }
    });
}

// On every path the initialisation checks the holder, the order, then the
// memory before the flag; a failure writes neither *out nor the memory.
template <typename Spec>
void expect_init_statuses_in_order() {
    for_each_path([](int path) {
        const auto init = RecordKind<Spec>::init(path);
        std::vector<unsigned char> memory(1024, CanaryBlock::kCanary);
        Spec* const sentinel = reinterpret_cast<Spec*>(uintptr_t(0x40));
        Spec* out = sentinel;
        EXPECT_EQ(init(nullptr, -1, 3, HINT_NONE, nullptr, nullptr), STATUS_NULL_POINTER);
        EXPECT_EQ(init(&out, -1, 1, HINT_NONE, nullptr, nullptr), STATUS_BAD_ORDER);
        EXPECT_EQ(init(&out, 31, 1, HINT_NONE, memory.data(), nullptr), STATUS_BAD_ORDER);
        EXPECT_EQ(init(&out, 28, 3, HINT_NONE, memory.data(), nullptr), STATUS_BAD_ORDER);
        EXPECT_EQ(init(&out, 5, 3, HINT_NONE, nullptr, nullptr), STATUS_NULL_POINTER);  // memory before flag
        EXPECT_EQ(out, sentinel);
        EXPECT_EQ(memory, std::vector<unsigned char>(1024, CanaryBlock::kCanary));
    });
}

// On every path a rejected flag leaves a cleared header with id 0 (order
// and hint written) in the block and *out alone.
template <typename Spec>
void expect_rejected_flags_leave_dead_headers(int32_t order) {
    for_each_path([order](int path) {
        for (int32_t flag : {0, 3, 5, 16, -8}) {
            SCOPED_TRACE(flag);
            CanaryBlock block(FFT_SMALL_SPEC_BYTES, 4);
            Spec* out = nullptr;
            EXPECT_EQ(RecordKind<Spec>::init(path)(&out, order, flag, 9, block.get(), nullptr), STATUS_BAD_SCALING);
            EXPECT_EQ(out, nullptr);
            const FftSpec* s = static_cast<const FftSpec*>(align_up_32(block.get()));
            FftSpec want;
            std::memset(&want, 0, sizeof want);
            want.order = order;
            want.hint = 9;
            EXPECT_EQ(std::memcmp(s, &want, sizeof want), 0);
            EXPECT_TRUE(block.outside_intact());
        }
    });
}

// A record of an order that needs scratch, initialised without one in
// memory of the queried size: STATUS_NULL_POINTER, *out alone, and no live
// id in the memory.
template <typename Spec>
void expect_init_without_scratch_fails(int path, int32_t order, const RecordSizes& s) {
    std::vector<unsigned char> memory(size_t(s.spec), 0xFF);
    Spec* out = nullptr;
    EXPECT_EQ(RecordKind<Spec>::init(path)(&out, order, SCALE_FORWARD_BY_N, HINT_NONE, memory.data(), nullptr),
              STATUS_NULL_POINTER);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(static_cast<const FftSpec*>(align_up_32(memory.data()))->id, 0);
}

// The id and scaling fields of a record of 2^order points made for flag.
template <typename Spec>
void expect_scaling_fields(const Spec* out, int32_t flag, int32_t order) {
    const Scaling want = expected_scaling(flag, order);
    EXPECT_EQ(out->id, RecordKind<Spec>::kId);
    EXPECT_EQ(out->scale_forward, want.forward);
    EXPECT_EQ(out->scale_inverse, want.inverse);
    EXPECT_EQ(bits_of(out->scale_factor), want.factor_bits);
}

// The memory offsets from a 64-byte boundary a placement test tries for an
// order: all 32 up to order every_offset_to, a few above.
inline std::vector<size_t> placement_offsets(int32_t order, int32_t every_offset_to) {
    std::vector<size_t> offsets = {0, 4, 17, 31};
    if (order <= every_offset_to) {
        offsets.clear();
        for (size_t o = 0; o < 32; ++o) offsets.push_back(o);
    }
    return offsets;
}

// A record of the path initialised in canary blocks, its memory at offset
// from a 64-byte boundary and its scratch at (7 * offset) % 32, with hint
// 0x1234: it must start at the memory's first multiple of 32, write
// nothing outside the blocks and hold the header's plain fields; then
// body(out, memory end) checks the rest. Fatal failures return from here
// (wrap the call in ASSERT_NO_FATAL_FAILURE to stop there too).
template <typename Spec, typename Body>
void check_placed_record(int path, int32_t order, int32_t flag, size_t offset, Body&& body) {
    RecordSizes sizes;
    ASSERT_EQ(QuerySizes<Spec>{}(path, order, flag, &sizes), STATUS_OK);
    CanaryBlock memory(size_t(sizes.spec), offset), scratch(size_t(sizes.init), (offset * 7) % 32);
    Spec* out = nullptr;
    ASSERT_EQ(RecordKind<Spec>::init(path)(&out, order, flag, 0x1234, memory.get(),
                                          sizes.init > 0 ? scratch.get() : nullptr),
              STATUS_OK);
    ASSERT_EQ(static_cast<void*>(out), align_up_32(memory.get()));
    EXPECT_TRUE(memory.outside_intact());
    EXPECT_TRUE(scratch.outside_intact());
    EXPECT_EQ(out->id, RecordKind<Spec>::kId);
    EXPECT_EQ(out->order, order);
    EXPECT_EQ(out->hint, 0x1234);
    EXPECT_EQ(out->owns_memory, 0);
    EXPECT_EQ(out->reserved, 0);
    body(static_cast<const Spec*>(out), static_cast<const unsigned char*>(memory.get()) + sizes.spec);
}

// A create that fails must leave *out alone: calls the path's create with
// *out preset (or a null out) and fails the test, freeing what it got, if
// *out was written.
template <typename Spec>
struct CreateLeavingOutAlone {
    Status operator()(int path, int order, int flag, bool null_out = false) const {
        Spec* const sentinel = reinterpret_cast<Spec*>(uintptr_t(0x40));
        Spec* out = sentinel;
        const Status s = RecordKind<Spec>::create(path)(null_out ? nullptr : &out, order, flag, HINT_NONE);
        if (out != sentinel) {
            ADD_FAILURE() << "create wrote *out on failure";
            if (out != nullptr) RecordKind<Spec>::release(path)(out);
        }
        return s;
    }
};

// Records the entries must refuse, held by the caller: a dead one (all
// zero, id 0) and one of the other kind (zero but for that kind's id).
template <typename Spec>
struct RefusedRecords {
    explicit RefusedRecords(int32_t other_id) {
        std::memset(dead, 0, sizeof dead);
        std::memset(other, 0, sizeof other);
        reinterpret_cast<FftSpec*>(other)->id = other_id;
    }
    Spec* dead_spec() { return reinterpret_cast<Spec*>(dead); }
    Spec* other_spec() { return reinterpret_cast<Spec*>(other); }
    alignas(32) unsigned char dead[256];
    alignas(32) unsigned char other[256];
};

// A status case of an entry test: what it does, the status it must answer
// and the call (of the Call signature) that makes it.
template <typename Call>
struct StatusCase {
    const char* what;
    Status want;
    std::function<Call> call;
};

// A caller's work buffer of the size the record reports, used from its
// first multiple of 32, here 4 bytes past one.
class CallerBuffer {
public:
    explicit CallerBuffer(const FftSpec* spec) {
        int bytes = 0;
        EXPECT_EQ(table().fft_get_buffer_size[0](spec, &bytes), STATUS_OK);
        storage_.resize(size_t(bytes) + 64);
        const uintptr_t base = reinterpret_cast<uintptr_t>(storage_.data());
        at_ = storage_.data() + ((32 - base % 32) % 32) + 4;
        // The caller provides work_bytes + 32 from its own start; from 4
        // past a boundary the transform needs work_bytes + 28 of them.
        EXPECT_GE(size_t(bytes), size_t(spec->work_bytes) + 28);
    }
    void* get() { return at_; }

private:
    std::vector<unsigned char> storage_;
    unsigned char* at_;
};

// Floats a TwiddleBlocks4 table of an order fills of its 2N-float room.
inline size_t blocks4_length(int order, bool odd_radix2_last) {
    const size_t n = size_t(1) << order;
    return ((order & 1) && !odd_radix2_last) ? 2 * n - 16 : 2 * n - 8;
}

// How far the header has grown beyond its 84 bytes with 4-byte pointers.
constexpr int32_t kHeaderGrowth = FFT_SPEC_HEADER_BYTES - 84;

// sin and cos of 2*pi*k/length in long double, k >= 0 an integer and
// length a multiple of 4: folded into the first quarter wave in integers,
// so that the zeros and ones of the axes are exact. Callers hold the x87
// precision control at 64 bits (X87ControlScope(0x037F)): threads on
// Windows start at 53.
inline long double turn_sin(uint64_t k, uint64_t length) {
    const uint64_t r = k % length, q = length / 4;
    const auto quarter = [&](uint64_t j) {
        return std::sin(6.283185307179586476925286766559L * static_cast<long double>(j) /
                        static_cast<long double>(length));
    };
    if (r <= q) return quarter(r);
    if (r <= 2 * q) return quarter(2 * q - r);
    if (r <= 3 * q) return -quarter(r - 2 * q);
    return -quarter(length - r);
}
inline long double turn_cos(uint64_t k, uint64_t length) { return turn_sin(k + length / 4, length); }

// The float nearest v (one rounding from long double).
inline float nearest_float(long double v) { return static_cast<float>(v); }

// Whether got is the float nearest v, or (allow_tie) its neighbour across a
// rounding tie that lies within a few double ulps of v: a table computed
// through doubles may land on either side there.
inline bool float_matches(float got, long double v, bool allow_tie) {
    const float want = nearest_float(v);
    if (got == want) return true;
    if (!allow_tie) return false;
    const uint32_t a = bits_of(got), b = bits_of(want);
    if ((a > b ? a - b : b - a) != 1) return false;
    const long double tie = (static_cast<long double>(got) + static_cast<long double>(want)) / 2;
    const long double double_ulp = std::ldexp(1.0L, std::ilogb(static_cast<double>(v)) - 52);
    return std::fabs(v - tie) <= 8 * double_ulp;
}

}  // namespace zel32::test
