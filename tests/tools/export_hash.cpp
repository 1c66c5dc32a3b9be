// zel32_export_hash: a bit-identity record of every export on every
// processor path this machine runs.
//
// Each export is reached through the dispatch table by its export name and
// called with a fixed, broad set of arguments: failing checks, counts from 1
// to past the paths' tuning thresholds, arrays at 4-byte and odd offsets,
// the in-place forms, special values. One FNV-1a hash (64 bits) of the bytes
// each call wrote, with the painted bytes around them, and of every status
// returned is printed per export and path, then a total over those lines:
//   i039 sse2 0123456789abcdef
//   total 0123456789abcdef
// Two builds of the library that compute the same results print the same
// lines. The inputs come from the program's own generator and are made from
// integers and bit patterns only, so every build of the program feeds the
// exports the same bytes. Nothing that depends on an address or on a
// record's inside is hashed: of i001 only whether it gave a block and the
// block's address modulo 32, of the create exports only their statuses and
// whether they stored a record. The run starts from the same x87 control
// word and MXCSR on every target; a call that leaves either changed is
// reported on stderr and the change hashed.
//
// Usage: zel32_export_hash [--times] [--any-nan] > FILE
// (scripts/hash-exports.sh runs it). --times reports each part's time on
// stderr. --any-nan hashes every NaN in a float or double output as the one
// quiet NaN, for telling a change of results from a change of which NaN an
// operation passed on (builds of one source with other compiler options
// differ in that alone: the compiler may swap the operands of a
// commutative operation). Exit status 1 when some export was not called on
// some path, 2 on a failure of the program itself.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "exports/dispatch.h"
#include "support/fpu.h"
#include "support/paths.h"
#include "zel32.h"

namespace export_hash {
namespace {

// --- The exports by name -----------------------------------------------------

// i039(path) is export i039's entry for that path in the dispatch table.
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) \
    inline auto name(int path) { return zel32::g_dispatch_table.routine[path]; }
#include "zel32_exports.h"
#undef ZEL32_EXPORT

enum class Id : int {
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) name,
#include "zel32_exports.h"
#undef ZEL32_EXPORT
};

constexpr const char* kExportNames[] = {
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) #name,
#include "zel32_exports.h"
#undef ZEL32_EXPORT
};
constexpr int kExportCount = int(sizeof kExportNames / sizeof kExportNames[0]);

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "zel32_export_hash: %s\n", what);
    std::exit(2);
}

// --- Floating-point control --------------------------------------------------

// The state every run starts from, on every target: x87 rounding to nearest
// with 53-bit precision, SSE rounding to nearest, every exception masked.
constexpr uint16_t kX87Control = 0x027f;
constexpr uint32_t kMxcsr = 0x1f80;
constexpr uint32_t kMxcsrFlags = 0x3f;

// --- Hash and generator ------------------------------------------------------

class Fnv {
public:
    void bytes(const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        uint64_t h = h_;
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
        h_ = h;
    }
    // Eight little-endian bytes.
    void word(uint64_t w) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(w >> (8 * i));
        bytes(b, 8);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

// xorshift64*.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545f4914f6cdd1dull;
    }
    uint32_t u32() { return uint32_t(next() >> 32); }
    uint32_t below(uint32_t n) { return u32() % n; }

private:
    uint64_t s_;
};

float float_of(uint32_t b) {
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

double double_of(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// --- Input data --------------------------------------------------------------

// Float bit patterns: zeros, infinities, quiet and signalling NaNs, denormals,
// the normal extremes, the int32 boundaries, halves and integers at the
// rounding limits.
constexpr uint32_t kSpecialFloats[] = {
    0x00000000, 0x80000000, 0x7f800000, 0xff800000, 0x7fc00000, 0xffc00000, 0x7fc12345, 0x7f800001,
    0xff812345, 0x7fbfffff, 0x7fffffff, 0x00000001, 0x80000001, 0x007fffff, 0x807fffff, 0x00400000,
    0x00800000, 0x80800000, 0x7f7fffff, 0xff7fffff, 0x7f000000, 0x3f800000, 0xbf800000, 0x3f000000,
    0xbf000000, 0x3fc00000, 0xbfc00000, 0x40200000, 0xc0200000, 0x4effffff, 0x4f000000, 0xcf000000,
    0xcf000001, 0x4f000001, 0x4b000000, 0x4b7fffff, 0x4b800000, 0x34000000, 0x0d800000, 0x72800000,
};

// Double bit patterns of the same kinds, and those at the float range's
// ends: FLT_MAX, the midpoint above it and its neighbours, 2^128, the float
// denormal limit and half of it.
constexpr uint64_t kSpecialDoubles[] = {
    0x0000000000000000, 0x8000000000000000, 0x7ff0000000000000, 0xfff0000000000000, 0x7ff8000000000000,
    0xfff8000000000000, 0x7ff8000012345678, 0x7ff0000000000001, 0xfff4000000000000, 0x7ff7ffffffffffff,
    0x0000000000000001, 0x800fffffffffffff, 0x0010000000000000, 0x7fefffffffffffff, 0xffefffffffffffff,
    0x47efffffe0000000, 0xc7efffffe0000000, 0x47efffffe0000001, 0x47effffff0000000, 0xc7effffff0000000,
    0x47efffffefffffff, 0x47effffff0000001, 0x47f0000000000000, 0xc7f0000000000000, 0x36a0000000000000,
    0xb6a0000000000000, 0x3690000000000000, 0x3690000000000001, 0x3810000000000000, 0x380fffffffffffff,
    0x3ff0000000000000, 0xbff0000000000000, 0x3fe0000000000000, 0x7e37e43c8800759c, 0x01a56e1fc2f8f359,
};

constexpr uint32_t kSpecialInts[] = {
    0x80000000, 0x7fffffff, 0x00000000, 0x00000001, 0xffffffff, 0x01000000, 0x01000001, 0xfeffffff,
    0x7fffff80, 0x7fffff7f, 0x7fffffc0, 0x80000080, 0x80000001, 0x40000000, 0xc0000000, 0x00ffffff,
};

template <typename T, size_t N>
constexpr size_t count_of(const T (&)[N]) {
    return N;
}

// Magnitudes 2^-6 to 2^7, any sign and mantissa.
uint32_t ordinary_float(Rng& r) {
    const uint32_t sign = r.u32() & 0x80000000u;
    const uint32_t exponent = 127 - 6 + r.below(13);
    return sign | exponent << 23 | (r.u32() & 0x7fffffu);
}

uint64_t ordinary_double(Rng& r) {
    const uint64_t sign = r.next() & 0x8000000000000000ull;
    const uint64_t exponent = 1023 - 6 + r.below(13);
    return sign | exponent << 52 | (r.next() & 0xfffffffffffffull);
}

// The float families. Ordinary: moderate values. Specials: every other
// element from kSpecialFloats. Raw: any 32 bits. Rounding: halves and
// integers, values up to 2^33 and specials, for the conversions.
enum FloatFamily { kOrdinary = 0, kSpecials = 1, kRaw = 2, kRounding = 3, kFloatFamilies = 4 };

uint32_t family_float(int family, Rng& r) {
    switch (family) {
    case kSpecials:
        if (r.below(2) == 0) return kSpecialFloats[r.below(uint32_t(count_of(kSpecialFloats)))];
        return ordinary_float(r);
    case kRaw:
        return r.u32();
    case kRounding:
        switch (r.below(4)) {
        case 0: {
            // k/2 and k/4 for |k| below 2^22: exact floats.
            const int32_t k = int32_t(r.u32() >> 9) - (1 << 22);
            const float v = float(k) * (r.below(2) ? 0.5f : 0.25f);
            uint32_t b;
            std::memcpy(&b, &v, sizeof b);
            return b;
        }
        case 1:
            return (r.u32() & 0x80000000u) | (127 - 3 + r.below(37)) << 23 | (r.u32() & 0x7fffffu);
        case 2:
            return kSpecialFloats[r.below(uint32_t(count_of(kSpecialFloats)))];
        default:
            return ordinary_float(r);
        }
    default:
        return ordinary_float(r);
    }
}

// Double families: ordinary; specials, every other one a value of any
// exponent within 2^-200 to 2^200; raw bits.
uint64_t family_double(int family, Rng& r) {
    switch (family) {
    case 1:
        if (r.below(2) == 0) return kSpecialDoubles[r.below(uint32_t(count_of(kSpecialDoubles)))];
        return (r.next() & 0x8000000000000000ull) | uint64_t(1023 - 200 + r.below(401)) << 52 |
               (r.next() & 0xfffffffffffffull);
    case 2:
        return r.next();
    default:
        return ordinary_double(r);
    }
}

// Int32 families: small values, the extremes among any values, raw bits.
uint32_t family_int(int family, Rng& r) {
    switch (family) {
    case 1:
        if (r.below(2) == 0) return kSpecialInts[r.below(uint32_t(count_of(kSpecialInts)))];
        return r.u32();
    case 2:
        return r.u32();
    default:
        return uint32_t(int32_t(r.below(8193)) - 4096);
    }
}

enum Kind { kFloatKind, kDoubleKind, kIntKind };
constexpr int kFamilies[] = {kFloatFamilies, 3, 3};

// Which pools an element type's inputs come from.
template <typename T>
struct ElementKind;
template <>
struct ElementKind<float> {
    static constexpr Kind kind = kFloatKind;
};
template <>
struct ElementKind<ComplexFloat> {
    static constexpr Kind kind = kFloatKind;
};
template <>
struct ElementKind<unsigned char> {
    static constexpr Kind kind = kFloatKind;
};
template <>
struct ElementKind<double> {
    static constexpr Kind kind = kDoubleKind;
};
template <>
struct ElementKind<int32_t> {
    static constexpr Kind kind = kIntKind;
};

// The input data, generated once. The ordinary floats are long enough for
// the largest complex FFT (order 20).
class Pools {
public:
    Pools() {
        Rng r(0x5eed2a1c0ffee123ull);
        for (int f = 0; f < kFloatFamilies; ++f) {
            floats_[f].resize(f == kOrdinary ? (size_t(1) << 21) + 8192 : (size_t(1) << 20) + 8192);
            for (uint32_t& x : floats_[f]) x = family_float(f, r);
        }
        for (int f = 0; f < 3; ++f) {
            doubles_[f].resize((size_t(1) << 18) + 4096);
            for (uint64_t& x : doubles_[f]) x = family_double(f, r);
            ints_[f].resize((size_t(1) << 17) + 4096);
            for (uint32_t& x : ints_[f]) x = family_int(f, r);
        }
    }

    // bytes bytes of a family, from byte `first`.
    const unsigned char* data(Kind kind, int family, size_t first, size_t bytes) const {
        family %= kFamilies[kind];
        const unsigned char* p;
        size_t size;
        if (kind == kFloatKind) {
            p = reinterpret_cast<const unsigned char*>(floats_[family].data());
            size = floats_[family].size() * 4;
        } else if (kind == kDoubleKind) {
            p = reinterpret_cast<const unsigned char*>(doubles_[family].data());
            size = doubles_[family].size() * 8;
        } else {
            p = reinterpret_cast<const unsigned char*>(ints_[family].data());
            size = ints_[family].size() * 4;
        }
        if (first + bytes > size) die("an input is longer than its pool");
        return p + first;
    }

private:
    std::vector<uint32_t> floats_[kFloatFamilies];
    std::vector<uint64_t> doubles_[3];
    std::vector<uint32_t> ints_[3];
};

// --- Memory ------------------------------------------------------------------

constexpr size_t kPage = 4096;
// Painted bytes hashed behind every array, to catch a write past its end.
constexpr size_t kSlack = 64;
constexpr unsigned char kPaint = 0xa5;

// A page-aligned block. An array is placed at a byte offset from its start;
// the bytes from the start to kSlack past the array's end are painted
// before the call and hashed after it.
class Slot {
public:
    explicit Slot(size_t capacity)
        : capacity_(capacity), raw_(static_cast<unsigned char*>(std::malloc(capacity + kPage))) {
        if (raw_ == nullptr) die("out of memory");
        const size_t misalignment = reinterpret_cast<uintptr_t>(raw_) % kPage;
        base_ = raw_ + (misalignment == 0 ? 0 : kPage - misalignment);
    }
    ~Slot() { std::free(raw_); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    size_t capacity() const { return capacity_; }
    unsigned char* base() const { return base_; }
    unsigned char* paint(size_t offset, size_t bytes) {
        const size_t end = extent(offset, bytes);
        std::memset(base_, kPaint, end);
        return base_ + offset;
    }
    size_t extent(size_t offset, size_t bytes) const {
        const size_t end = offset + bytes + kSlack;
        if (end > capacity_) die("an array is longer than its slot");
        return end;
    }

private:
    size_t capacity_;
    unsigned char* raw_;
    unsigned char* base_;
};

enum SlotId { kInA, kInB, kOutA, kOutB, kSlotCount };
constexpr size_t kSlotBytes = (size_t(8) << 20) + 8 * kPage;

// A record-sized block of zeros: a context that no create export made.
alignas(64) unsigned char g_zero_record[1024];
// What a create's out pointer holds before the call, to tell whether the
// call stored anything.
alignas(64) unsigned char g_untouched[64];

// --- The run of one path -------------------------------------------------------

class Harness {
public:
    explicit Harness(const Pools& pools) : pools_(pools) {
        for (auto& s : slots_) s.reset(new Slot(kSlotBytes));
    }

    void begin(int path) {
        path_ = path;
        for (Fnv& h : hash_) h = Fnv();
        for (long& c : calls_) c = 0;
    }
    int path() const { return path_; }
    uint64_t hash(int e) const { return hash_[e].value(); }
    long calls(int e) const { return calls_[e]; }

    // A status (or other result) of one call, and the control state the
    // call left: an export that changed the x87 control word or MXCSR's
    // controls is reported and the state restored.
    void status(Id id, int64_t s) {
        Fnv& h = hash_[int(id)];
        h.word(uint64_t(s));
        ++calls_[int(id)];
        const uint16_t cw = zel32::test::read_x87_control();
        const uint32_t csr = zel32::test::read_mxcsr() & ~kMxcsrFlags;
        if (cw != kX87Control || csr != kMxcsr) {
            std::fprintf(stderr, "%s %s left x87 control %#x, MXCSR %#x\n", kExportNames[int(id)],
                         zel32::test::path_name(path_), unsigned(cw), unsigned(csr));
            h.word(0xc0c0c0c0u);
            h.word(cw);
            h.word(csr);
            zel32::test::write_x87_control(kX87Control);
            zel32::test::write_mxcsr(kMxcsr | (zel32::test::read_mxcsr() & kMxcsrFlags));
        }
    }

    // n elements of a family (from element `first`) at `offset` in a
    // painted slot.
    template <typename T>
    T* input(int slot, size_t offset, int family, size_t n, size_t first = 0) {
        unsigned char* p = slots_[slot]->paint(offset, n * sizeof(T));
        std::memcpy(p, pools_.data(ElementKind<T>::kind, family, first * sizeof(T), n * sizeof(T)), n * sizeof(T));
        return reinterpret_cast<T*>(p);
    }
    // n elements of a family at `offset`, the rest of the slot as it is.
    template <typename T>
    T* copy_in(int slot, size_t offset, int family, size_t n, size_t first = 0) {
        slots_[slot]->extent(offset, n * sizeof(T));
        unsigned char* p = slots_[slot]->base() + offset;
        std::memcpy(p, pools_.data(ElementKind<T>::kind, family, first * sizeof(T), n * sizeof(T)), n * sizeof(T));
        return reinterpret_cast<T*>(p);
    }
    // Room for n elements at `offset` in a painted slot.
    template <typename T>
    T* output(int slot, size_t offset, size_t n) {
        return reinterpret_cast<T*>(slots_[slot]->paint(offset, n * sizeof(T)));
    }
    // Hashes what a call left in a slot holding n elements at `offset`.
    // With any_nan, every NaN among the elements is hashed as the one
    // quiet NaN of its type.
    template <typename T>
    void record(Id id, int slot, size_t offset, size_t n) {
        const Slot& s = *slots_[slot];
        const size_t end = s.extent(offset, n * sizeof(T));
        constexpr bool floating = ElementKind<T>::kind != kIntKind && !std::is_same<T, unsigned char>::value;
        if (!any_nan_ || !floating) {
            hash_[int(id)].bytes(s.base(), end);
            return;
        }
        scratch_.assign(s.base(), s.base() + end);
        if (ElementKind<T>::kind == kDoubleKind) {
            one_nan<uint64_t>(scratch_.data() + offset, n, 0x7ff0000000000000ull, 0x7ff8000000000000ull);
        } else {
            one_nan<uint32_t>(scratch_.data() + offset, n * sizeof(T) / 4, 0x7f800000u, 0x7fc00000u);
        }
        hash_[int(id)].bytes(scratch_.data(), end);
    }
    void set_any_nan(bool any_nan) { any_nan_ = any_nan; }
    unsigned char* slot_base(int slot) const { return slots_[slot]->base(); }

    // A painted work area of at least `bytes` at `offset`.
    void* work(size_t offset, size_t bytes) {
        if (!work_ || work_->capacity() < offset + bytes + kSlack) {
            work_.reset();
            work_.reset(new Slot(offset + bytes + kSlack + kPage));
        }
        return work_->paint(offset, bytes);
    }
    void release_work() { work_.reset(); }

private:
    const Pools& pools_;
    int path_ = 0;
    Fnv hash_[kExportCount];
    long calls_[kExportCount] = {};
    std::unique_ptr<Slot> slots_[kSlotCount];
    std::unique_ptr<Slot> work_;
    bool any_nan_ = false;
    std::vector<unsigned char> scratch_;

    // Replaces each of n words above the infinity's magnitude by `nan`.
    template <typename W>
    static void one_nan(unsigned char* p, size_t n, W infinity, W nan) {
        for (size_t i = 0; i < n; ++i, p += sizeof(W)) {
            W w;
            std::memcpy(&w, p, sizeof w);
            if ((w & ~(W(1) << (8 * sizeof(W) - 1))) > infinity) std::memcpy(p, &nan, sizeof nan);
        }
    }
};

// --- Counts and placements -----------------------------------------------------

// Byte offsets of up to three arrays from their slots' page boundaries.
struct Place {
    size_t a, b, c;
};

constexpr int kSmallMax = 70;

// Short calls: every 16-byte alignment class, mixed, and odd byte offsets.
constexpr Place kSmallPlaces[] = {{0, 0, 0},  {4, 4, 4}, {8, 8, 8},  {12, 12, 12}, {0, 4, 8},  {4, 8, 12},
                                  {8, 12, 0}, {12, 0, 4}, {1, 0, 2}, {0, 2, 1},    {2, 12, 0}, {4, 1, 8}};
// Long calls: the first three a export takes.
constexpr Place kLargePlaces[] = {{0, 0, 0}, {4, 12, 8}, {1, 8, 2}, {8, 4, 12}};

// Exports whose arrays stay at whole floats (their generic code reads them
// as floats); every other export takes its arrays at any byte offset too.
constexpr Id kWholeFloatExports[] = {Id::i024, Id::i025, Id::i029};

bool any_byte(Id id) {
    for (Id e : kWholeFloatExports) {
        if (e == id) return false;
    }
    return true;
}

bool at_odd_bytes(const Place& p) { return p.a % 4 != 0 || p.b % 4 != 0 || p.c % 4 != 0; }

// body(place) for the first `most` places the export takes.
template <size_t N, typename Body>
void each_place(Id id, const Place (&places)[N], size_t most, Body&& body) {
    size_t done = 0;
    for (const Place& p : places) {
        if (done == most) return;
        if (!any_byte(id) && at_odd_bytes(p)) continue;
        body(p);
        ++done;
    }
}

// The counts 1 to kSmallMax, a spread of longer ones and an export's own.
std::vector<int> counts(std::initializer_list<std::vector<int>> extra = {}) {
    std::vector<int> out;
    for (int n = 1; n <= kSmallMax; ++n) out.push_back(n);
    for (int n : {100, 127, 128, 129, 255, 256, 257, 511, 512, 513, 1000, 1023, 1024, 1025, 4096, 4099, 20000, 70000}) {
        out.push_back(n);
    }
    for (const std::vector<int>& list : extra) out.insert(out.end(), list.begin(), list.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Counts around thresholds (in elements): a block below, at, just past
// and a block or two above.
std::vector<int> near(std::initializer_list<int> thresholds,
                      std::initializer_list<int> deltas = {-8, -4, -1, 0, 1, 3, 4, 5, 8, 9, 12, 16}) {
    std::vector<int> out;
    for (int t : thresholds) {
        for (int d : deltas) out.push_back(t + d);
    }
    return out;
}

// Calls body(count, place, family) for every count: short counts at every
// small placement with every family, long ones at the large placements
// with the families in turn.
template <typename Body>
void sweep(Id id, const std::vector<int>& list, int families, Body&& body) {
    for (int n : list) {
        if (n <= kSmallMax) {
            each_place(id, kSmallPlaces, count_of(kSmallPlaces), [&](const Place& p) {
                for (int f = 0; f < families; ++f) body(n, p, f);
            });
        } else {
            int k = 0;
            each_place(id, kLargePlaces, 3, [&](const Place& p) { body(n, p, k++ % families); });
        }
    }
}

// Counts and placements of the per-parameter passes (a scale, a mode, a
// value): short, at block boundaries, and two longer ones.
const std::vector<int> kParameterCounts = {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 64, 65, 100, 1000};
constexpr Place kParameterPlaces[] = {{0, 0, 0}, {4, 8, 12}, {1, 12, 4}, {12, 4, 8}};

template <typename Body>
void parameter_sweep(Id id, int families, Body&& body) {
    int k = 0;
    for (int n : kParameterCounts) {
        each_place(id, kParameterPlaces, 3, [&](const Place& p) { body(n, p, k++ % families); });
    }
}

// Values of the scalar arguments: zeros, units, ordinary values, the
// extremes, a denormal, infinities, quiet and signalling NaNs.
constexpr uint32_t kValueFloats[] = {0x00000000, 0x80000000, 0x3f800000, 0xbf800000, 0x3f000000, 0x40000000,
                                     0x40500000, 0xba83126f, 0x3eaaaaab, 0x7149f2ca, 0x8da24260, 0x000116c2,
                                     0x7f7fffff, 0x7f800000, 0xff800000, 0x7fc00000, 0x7f800001};
constexpr uint64_t kValueDoubles[] = {0x0000000000000000, 0x8000000000000000, 0x3ff0000000000000, 0xbff0000000000000,
                                      0x3fe0000000000000, 0x4000000000000000, 0x400a000000000000, 0x3fd5555555555555,
                                      0x7e37e43c8800759c, 0x01a56e1fc2f8f359, 0x0000000000000001, 0x7fefffffffffffff,
                                      0x7ff0000000000000, 0xfff0000000000000, 0x7ff8000000000000, 0x7ff0000000000001};

float value_float(size_t k) { return float_of(kValueFloats[k % count_of(kValueFloats)]); }
double value_double(size_t k) { return double_of(kValueDoubles[k % count_of(kValueDoubles)]); }

// --- Argument checks shared by the vector exports --------------------------------

// f(src, dst, count) with the export's other arguments bound: null
// pointers, then counts below 1; nothing may be written.
template <typename S, typename D, typename F>
void pair_checks(Harness& h, Id id, F&& f) {
    const S* s = h.input<S>(kInA, 0, kOrdinary, 16);
    D* d = h.output<D>(kOutA, 0, 16);
    for (int n : {1, 0, -1}) {
        h.status(id, f(nullptr, d, n));
        h.status(id, f(s, nullptr, n));
        h.status(id, f(nullptr, nullptr, n));
    }
    for (int n : {0, -1, -16, INT32_MIN}) h.status(id, f(s, d, n));
    h.record<D>(id, kOutA, 0, 16);
}

// dst = f(src) over the counts and placements.
template <typename S, typename D, typename F>
void pair_sweep(Harness& h, Id id, const std::vector<int>& list, F&& f) {
    sweep(id, list, kFamilies[ElementKind<S>::kind], [&](int n, const Place& p, int fam) {
        const S* s = h.input<S>(kInA, p.a, fam, size_t(n));
        D* d = h.output<D>(kOutA, p.b, size_t(n));
        h.status(id, f(s, d, n));
        h.record<D>(id, kOutA, p.b, size_t(n));
    });
}

// f(srcdst) in place over the counts and placements.
template <typename T, typename F>
void inplace_sweep(Harness& h, Id id, const std::vector<int>& list, F&& f) {
    sweep(id, list, kFamilies[ElementKind<T>::kind], [&](int n, const Place& p, int fam) {
        T* d = h.input<T>(kOutA, p.a, fam, size_t(n));
        h.status(id, f(d, n));
        h.record<T>(id, kOutA, p.a, size_t(n));
    });
}

// srcdst = f(src, srcdst): separate arrays, then one array as both.
template <typename S, typename T, typename F>
void binary_inplace_sweep(Harness& h, Id id, const std::vector<int>& list, F&& f) {
    sweep(id, list, kFamilies[ElementKind<S>::kind], [&](int n, const Place& p, int fam) {
        const S* s = h.input<S>(kInA, p.a, fam, size_t(n));
        T* d = h.input<T>(kOutA, p.b, fam + 1, size_t(n), 64);
        h.status(id, f(s, d, n));
        h.record<T>(id, kOutA, p.b, size_t(n));
    });
    sweep(id, list, kFamilies[ElementKind<S>::kind], [&](int n, const Place& p, int fam) {
        T* d = h.input<T>(kOutA, p.c, fam, size_t(n));
        h.status(id, f(reinterpret_cast<const S*>(d), d, n));
        h.record<T>(id, kOutA, p.c, size_t(n));
    });
}

// --- i001, i002: aligned blocks -----------------------------------------------

void run_memory(Harness& h) {
    const auto alloc = i001(h.path());
    const auto release = i002(h.path());
    for (int size : {INT32_MIN, -1, 0, 1, 2, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 100, 1000, 4095, 4096, 4097,
                     65536, 1 << 20}) {
        void* p = alloc(size);
        h.status(Id::i001, p == nullptr ? -1 : int64_t(reinterpret_cast<uintptr_t>(p) % 32));
        if (p != nullptr) std::memset(p, 0x5a, size_t(size));
        release(p);
        h.status(Id::i002, p != nullptr);
    }
    release(nullptr);
    h.status(Id::i002, 0);
}

// --- i003 to i009: copies, fills, splits and joins -----------------------------------

// Short copies: both arrays at any byte of a 16-byte block. Long ones: a
// few of those, and arrays far apart within a page, for copies that choose
// their direction by the page offsets.
const std::vector<Place> kBytePlaces = [] {
    std::vector<Place> out;
    for (size_t a : {0, 1, 2, 3, 4, 8, 12, 15}) {
        for (size_t b : {0, 1, 2, 3, 4, 8, 12, 15}) out.push_back({a, b, 0});
    }
    return out;
}();
const std::vector<Place> kFarBytePlaces = {{0, 0, 0}, {1, 2, 0}, {4, 12, 0}, {3, 0, 0}, {0, 2049, 0}, {2051, 4, 0}};

template <typename T, typename F>
void copy_run(Harness& h, Id id, const std::vector<int>& list, F&& f) {
    pair_checks<T, T>(h, id, f);
    for (int n : list) {
        const std::vector<Place>& places = n <= kSmallMax ? kBytePlaces : kFarBytePlaces;
        int k = 0;
        for (const Place& p : places) {
            if (!any_byte(id) && at_odd_bytes(p)) continue;
            const int fam = k++ % kFloatFamilies;
            const T* s = h.input<T>(kInA, p.a, fam, size_t(n));
            T* d = h.output<T>(kOutA, p.b, size_t(n));
            h.status(id, f(s, d, n));
            h.record<T>(id, kOutA, p.b, size_t(n));
            if (p.b < 16) {
                // src == dst: the array as it was.
                T* same = h.input<T>(kOutA, p.b, fam, size_t(n));
                h.status(id, f(same, same, n));
                h.record<T>(id, kOutA, p.b, size_t(n));
            }
        }
    }
}

// The byte copy's thresholds: where the paths ask for the cache size
// (0x20001, 0x80000 and 0x100000 bytes), the top-down limit of 512 bytes,
// and a copy of 4 MiB.
void run_i003(Harness& h) {
    const auto f = i003(h.path());
    copy_run<unsigned char>(h, Id::i003,
                            counts({near({0x20001, 0x80000, 0x100000}, {-1, 0, 1, 17, 64}),
                                    std::vector<int>{4095, 4097, 8191, 8193, (4 << 20) + 3}}),
                            [&](const void* s, void* d, int n) { return f(s, d, n); });
}

void run_i004(Harness& h) {
    const auto f = i004(h.path());
    copy_run<float>(h, Id::i004, counts({near({0x8000, 0x20000, 0x40000}, {-1, 0, 1, 5}), std::vector<int>{1 << 20}}),
                    [&](const float* s, float* d, int n) { return f(s, d, n); });
}

void run_i005(Harness& h) {
    const auto f = i005(h.path());
    copy_run<ComplexFloat>(h, Id::i005,
                           counts({near({0x4000, 0x10000, 0x20000}, {-1, 0, 1, 5}), std::vector<int>{1 << 19}}),
                           [&](const ComplexFloat* s, ComplexFloat* d, int n) { return f(s, d, n); });
}

void run_i006(Harness& h) {
    const auto f = i006(h.path());
    const Id id = Id::i006;
    unsigned char* d = h.output<unsigned char>(kOutA, 0, 64);
    for (int n : {1, 0, -1}) h.status(id, f(0x5a, nullptr, n));
    for (int n : {0, -1, INT32_MIN}) h.status(id, f(0x5a, d, n));
    h.record<unsigned char>(id, kOutA, 0, 64);
    // The fills stream from 0x80000 bytes, or past the cache size.
    const int values[] = {0, 0x5a, 0xff, -1, 0x1234, INT32_MIN, 0x80, 7, 0x7fffff01};
    size_t k = 0;
    const std::vector<int> list = counts({near({0x80000, 0x100000}, {-1, 0, 1, 17}), std::vector<int>{(4 << 20) + 5}});
    for (int n : list) {
        const std::vector<size_t> offsets =
            n <= kSmallMax ? std::vector<size_t>{0, 1, 2, 3, 4, 8, 12, 15} : std::vector<size_t>{0, 1, 4, 13};
        for (size_t off : offsets) {
            const int value = values[k++ % count_of(values)];
            unsigned char* p = h.output<unsigned char>(kOutA, off, size_t(n));
            h.status(id, f(value, p, n));
            h.record<unsigned char>(id, kOutA, off, size_t(n));
        }
    }
    for (int value : values) {
        for (int n : kParameterCounts) {
            unsigned char* p = h.output<unsigned char>(kOutA, 3, size_t(n));
            h.status(id, f(value, p, n));
            h.record<unsigned char>(id, kOutA, 3, size_t(n));
        }
    }
}

// The 8-byte movers stream when the items past their head, less one
// block, exceed 0x5555, 0x15555 or 0x2aaaa (extract) and 0x4000, 0x10000 or
// 0x20000 (join).
const std::vector<int> kExtractCounts = near({0x5555, 0x15555, 0x2aaaa}, {2, 5, 6, 7, 8, 9, 10, 11, 12});
const std::vector<int> kJoinCounts = near({0x4000, 0x10000, 0x20000}, {0, 2, 3, 4, 5, 6, 7, 8, 12});

void run_i007(Harness& h) {
    const auto f = i007(h.path());
    const auto call = [&](const ComplexFloat* s, float* d, int n) { return f(s, d, n); };
    pair_checks<ComplexFloat, float>(h, Id::i007, call);
    pair_sweep<ComplexFloat, float>(h, Id::i007, counts({kExtractCounts, kJoinCounts}), call);
}

// f(src, a, b, count) from complex elements into two float arrays (i008:
// the parts, i029: magnitude and phase): null pointers, counts below 1,
// then the sweep.
template <typename F>
void two_output_run(Harness& h, Id id, const std::vector<int>& list, F&& f) {
    const ComplexFloat* s = h.input<ComplexFloat>(kInA, 0, kOrdinary, 16);
    float* a = h.output<float>(kOutA, 0, 16);
    float* b = h.output<float>(kOutB, 0, 16);
    for (int n : {1, 0}) {
        h.status(id, f(nullptr, a, b, n));
        h.status(id, f(s, nullptr, b, n));
        h.status(id, f(s, a, nullptr, n));
        h.status(id, f(nullptr, nullptr, nullptr, n));
    }
    for (int n : {0, -1, INT32_MIN}) h.status(id, f(s, a, b, n));
    h.record<float>(id, kOutA, 0, 16);
    h.record<float>(id, kOutB, 0, 16);
    sweep(id, list, kFloatFamilies, [&](int n, const Place& p, int fam) {
        const ComplexFloat* src = h.input<ComplexFloat>(kInA, p.a, fam, size_t(n));
        float* x = h.output<float>(kOutA, p.b, size_t(n));
        float* y = h.output<float>(kOutB, p.c, size_t(n));
        h.status(id, f(src, x, y, n));
        h.record<float>(id, kOutA, p.b, size_t(n));
        h.record<float>(id, kOutB, p.c, size_t(n));
    });
}

void run_i008(Harness& h) {
    const auto f = i008(h.path());
    two_output_run(h, Id::i008, counts({kExtractCounts, kJoinCounts}),
                   [&](const ComplexFloat* s, float* re, float* im, int n) { return f(s, re, im, n); });
}

void run_i009(Harness& h) {
    const auto f = i009(h.path());
    const Id id = Id::i009;
    const float* re = h.input<float>(kInA, 0, kOrdinary, 16);
    const float* im = h.input<float>(kInB, 0, kOrdinary, 16, 16);
    ComplexFloat* d = h.output<ComplexFloat>(kOutA, 0, 16);
    for (int n : {1, 0, -1}) {
        h.status(id, f(re, im, nullptr, n));
        h.status(id, f(nullptr, nullptr, d, n));
        h.status(id, f(nullptr, nullptr, nullptr, n));
    }
    for (int n : {0, -1, INT32_MIN}) {
        h.status(id, f(re, im, d, n));
        h.status(id, f(nullptr, im, d, n));
    }
    h.record<ComplexFloat>(id, kOutA, 0, 16);
    // Both parts (at the movers' thresholds too), the real part alone, the
    // imaginary part alone.
    for (int which = 0; which < 3; ++which) {
        sweep(id, which == 0 ? counts({kExtractCounts, kJoinCounts}) : counts(), kFloatFamilies,
              [&](int n, const Place& p, int fam) {
                  const float* r = which == 2 ? nullptr : h.input<float>(kInA, p.a, fam, size_t(n));
                  const float* i = which == 1 ? nullptr : h.input<float>(kInB, p.b, fam + 1, size_t(n), 32);
                  ComplexFloat* dst = h.output<ComplexFloat>(kOutA, p.c, size_t(n));
                  h.status(id, f(r, i, dst, n));
                  h.record<ComplexFloat>(id, kOutA, p.c, size_t(n));
              });
    }
}

// --- i010, i013: conversions ----------------------------------------------------

// Scales inside and beyond the clamps and the factors' float range.
constexpr int kIntToFloatScales[] = {0,   1,   -1,  2,   8,   -8,   16,  23,  24,         31,        32,
                                     -31, -32, 64,  -64, 95,  96,   -95, -96, -97,        -200,      125,
                                     126, 127, 128, 150, 300, -150, 600, 601, INT32_MAX, INT32_MIN};
constexpr int kFloatToIntScales[] = {0,    1,    -1,   2,    8,    -8,   16,  -16, 23,  24,   31,  32,        -31,
                                     -32,  64,   -64,  126,  127,  128,  -126, -127, -128, 149, 150, -149, -150,
                                     300,  -300, 600,  601,  -600, -601, 1000, INT32_MAX, INT32_MIN};
constexpr int kRoundModes[] = {ROUND_TOWARD_ZERO, ROUND_NEAREST_EVEN, ROUND_HALF_AWAY, 3, -1, 7, INT32_MIN};

void run_i010(Harness& h) {
    const auto f = i010(h.path());
    const Id id = Id::i010;
    pair_checks<int32_t, float>(h, id, [&](const int32_t* s, float* d, int n) { return f(s, d, n, 3); });
    size_t k = 0;
    pair_sweep<int32_t, float>(h, id, counts(), [&](const int32_t* s, float* d, int n) {
        return f(s, d, n, kIntToFloatScales[k++ % count_of(kIntToFloatScales)]);
    });
    for (int scale : kIntToFloatScales) {
        parameter_sweep(id, 3, [&](int n, const Place& p, int fam) {
            const int32_t* s = h.input<int32_t>(kInA, p.a, fam, size_t(n));
            float* d = h.output<float>(kOutA, p.b, size_t(n));
            h.status(id, f(s, d, n, scale));
            h.record<float>(id, kOutA, p.b, size_t(n));
        });
    }
}

void run_i013(Harness& h) {
    const auto f = i013(h.path());
    const Id id = Id::i013;
    pair_checks<float, int32_t>(h, id, [&](const float* s, int32_t* d, int n) { return f(s, d, n, 1, 0); });
    size_t k = 0;
    pair_sweep<float, int32_t>(h, id, counts(), [&](const float* s, int32_t* d, int n) {
        const RoundMode mode = kRoundModes[k % count_of(kRoundModes)];
        const int scale = kFloatToIntScales[(k / count_of(kRoundModes)) % count_of(kFloatToIntScales)];
        ++k;
        return f(s, d, n, mode, scale);
    });
    for (RoundMode mode : kRoundModes) {
        for (int scale : kFloatToIntScales) {
            parameter_sweep(id, 2, [&](int n, const Place& p, int fam) {
                // The rounding family, then the specials.
                const float* s = h.input<float>(kInA, p.a, fam == 0 ? kRounding : kSpecials, size_t(n));
                int32_t* d = h.output<int32_t>(kOutA, p.b, size_t(n));
                h.status(id, f(s, d, n, mode, scale));
                h.record<int32_t>(id, kOutA, p.b, size_t(n));
            });
        }
    }
}

// --- i014 to i023: arithmetic -----------------------------------------------------

// add_floats streams above 0x1555 or 0x2aaa aligned 8-float blocks.
const std::vector<int> kAddCounts = near({0x1555 * 8, 0x2aaa * 8});

void run_i014(Harness& h) {
    const auto f = i014(h.path());
    const Id id = Id::i014;
    const float* a = h.input<float>(kInA, 0, kOrdinary, 16);
    const float* b = h.input<float>(kInB, 0, kOrdinary, 16, 16);
    float* d = h.output<float>(kOutA, 0, 16);
    for (int n : {1, 0, -1}) {
        h.status(id, f(nullptr, b, d, n));
        h.status(id, f(a, nullptr, d, n));
        h.status(id, f(a, b, nullptr, n));
        h.status(id, f(nullptr, nullptr, nullptr, n));
    }
    for (int n : {0, -1, INT32_MIN}) h.status(id, f(a, b, d, n));
    h.record<float>(id, kOutA, 0, 16);
    const std::vector<int> list = counts({kAddCounts});
    sweep(id, list, kFloatFamilies, [&](int n, const Place& p, int fam) {
        const float* x = h.input<float>(kInA, p.a, fam, size_t(n));
        const float* y = h.input<float>(kInB, p.b, fam + 1, size_t(n), 128);
        float* dst = h.output<float>(kOutA, p.c, size_t(n));
        h.status(id, f(x, y, dst, n));
        h.record<float>(id, kOutA, p.c, size_t(n));
    });
    // dst as a, dst as b, one array as all three.
    for (int form = 0; form < 3; ++form) {
        sweep(id, list, kFloatFamilies, [&](int n, const Place& p, int fam) {
            float* dst = h.input<float>(kOutA, p.a, fam, size_t(n));
            const float* other = h.input<float>(kInB, p.b, fam + 1, size_t(n), 128);
            const float* x = form == 1 ? other : dst;
            const float* y = form == 0 ? other : dst;
            h.status(id, f(x, y, dst, n));
            h.record<float>(id, kOutA, p.a, size_t(n));
        });
    }
}

void run_i015(Harness& h) {
    const auto f = i015(h.path());
    const auto call = [&](const float* s, float* d, int n) { return f(s, d, n); };
    pair_checks<float, float>(h, Id::i015, call);
    binary_inplace_sweep<float, float>(h, Id::i015, counts({kAddCounts}), call);
}

// f(k, srcdst, count), the export given its k-th scalar argument (value,
// or pair of values): a null array and counts below 1; the sweep with the
// arguments in turn; then each of the first `values` arguments over the
// parameter counts.
template <typename T, typename F>
void scalar_inplace_run(Harness& h, Id id, const std::vector<int>& list, size_t values, F&& f) {
    T* d = h.input<T>(kOutA, 0, kOrdinary, 16);
    for (int n : {1, 0, -1}) h.status(id, f(size_t(2), nullptr, n));
    for (int n : {0, -1, -16, INT32_MIN}) h.status(id, f(size_t(2), d, n));
    h.record<T>(id, kOutA, 0, 16);
    size_t k = 0;
    inplace_sweep<T>(h, id, list, [&](T* srcdst, int n) { return f(k++, srcdst, n); });
    for (size_t v = 0; v < values; ++v) {
        parameter_sweep(id, kFamilies[ElementKind<T>::kind], [&](int n, const Place& p, int fam) {
            T* srcdst = h.input<T>(kOutA, p.a, fam, size_t(n));
            h.status(id, f(v, srcdst, n));
            h.record<T>(id, kOutA, p.a, size_t(n));
        });
    }
}

// Prefetching from 0x20000 or 0x40000 floats.
void run_i016(Harness& h) {
    const auto f = i016(h.path());
    scalar_inplace_run<float>(h, Id::i016, counts({near({0x20000, 0x40000})}), count_of(kValueFloats),
                              [&](size_t k, float* d, int n) { return f(value_float(k), d, n); });
}

void run_i017(Harness& h) {
    const auto f = i017(h.path());
    const Id id = Id::i017;
    const auto call = [&](const ComplexFloat* s, ComplexFloat* d, int n) { return f(s, d, n); };
    pair_checks<ComplexFloat, ComplexFloat>(h, id, call);
    // Counts of 2^30 or more are refused before either array is read.
    const ComplexFloat* s = h.input<ComplexFloat>(kInA, 0, kOrdinary, 16);
    ComplexFloat* d = h.input<ComplexFloat>(kOutA, 0, kOrdinary, 16);
    for (int n : {1 << 30, (1 << 30) + 1, INT32_MAX}) {
        h.status(id, f(s, d, n));
        h.status(id, f(nullptr, d, n));
    }
    h.record<ComplexFloat>(id, kOutA, 0, 16);
    binary_inplace_sweep<ComplexFloat, ComplexFloat>(h, id, counts({near({0x10000, 0x20000})}), call);
}

// The scaling loops spare the cache above 0x80000 or 0x100000 bytes.
void run_i018(Harness& h) {
    const auto f = i018(h.path());
    scalar_inplace_run<float>(h, Id::i018, counts({near({0x20000, 0x40000})}), count_of(kValueFloats),
                              [&](size_t k, float* d, int n) { return f(value_float(k), d, n); });
}

// Each value as the real part with a few imaginary parts, then the other
// way round: (1, 0), (0, 0), (0, 1), NaNs.
void run_i019(Harness& h) {
    const auto f = i019(h.path());
    const float others[] = {0.0f, 1.0f, -2.5f, float_of(0x7fc00000)};
    scalar_inplace_run<ComplexFloat>(h, Id::i019, counts({near({0x10000, 0x20000})}), count_of(kValueFloats) * 8,
                                     [&](size_t k, ComplexFloat* d, int n) {
                                         const float value = value_float(k / 4), other = others[k % 4];
                                         return k % 8 < 4 ? f(value, other, d, n) : f(other, value, d, n);
                                     });
}

void run_i020(Harness& h) {
    const auto f = i020(h.path());
    scalar_inplace_run<double>(h, Id::i020, counts({near({0x10000, 0x20000})}), count_of(kValueDoubles),
                               [&](size_t k, double* d, int n) { return f(value_double(k), d, n); });
}

void run_i021(Harness& h) {
    const auto f = i021(h.path());
    const auto call = [&](const float* s, float* d, int n) { return f(s, d, n); };
    pair_checks<float, float>(h, Id::i021, call);
    binary_inplace_sweep<float, float>(h, Id::i021, counts({kAddCounts}), call);
}

void run_i022(Harness& h) {
    const auto f = i022(h.path());
    const auto call = [&](const ComplexFloat* s, ComplexFloat* d, int n) { return f(s, d, n); };
    pair_checks<ComplexFloat, ComplexFloat>(h, Id::i022, call);
    binary_inplace_sweep<ComplexFloat, ComplexFloat>(h, Id::i022, counts({near({0x10000, 0x20000})}), call);
}

void run_i023(Harness& h) {
    const auto f = i023(h.path());
    const Id id = Id::i023;
    size_t k = 0;
    const auto call = [&](const float* s, float* d, int n) { return f(s, value_float(k++), d, n); };
    pair_checks<float, float>(h, id, call);
    binary_inplace_sweep<float, float>(h, id, counts(), call);
    // Overlapping arrays, by whole floats and by bytes either way: worked in
    // index order.
    const int shifts[] = {4, 8, 12, 16, 20, 32, -4, -8, -16, 1, 2, 3, 5, -1, -2, -3, -5};
    for (int shift : shifts) {
        for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 100, 257, 1000}) {
            for (size_t at : {size_t(64), size_t(68), size_t(73)}) {
                const size_t floats = size_t(n) + 16;
                h.input<float>(kOutA, at - 32, kOrdinary, floats + 8);
                unsigned char* base = h.slot_base(kOutA);
                const float* s = reinterpret_cast<const float*>(base + at);
                const size_t dst_at = size_t(ptrdiff_t(at) + shift);
                float* d = reinterpret_cast<float*>(base + dst_at);
                h.status(id, f(s, value_float(k++), d, n));
                // Up to past the end of both arrays, the destination's
                // elements as floats.
                h.record<float>(id, kOutA, dst_at, size_t(n));
            }
        }
    }
    for (size_t v = 0; v < count_of(kValueFloats); ++v) {
        parameter_sweep(id, kFloatFamilies, [&](int n, const Place& p, int fam) {
            const float* s = h.input<float>(kInA, p.a, fam, size_t(n));
            float* d = h.input<float>(kOutA, p.b, fam + 1, size_t(n), 64);
            h.status(id, f(s, value_float(v), d, n));
            h.record<float>(id, kOutA, p.b, size_t(n));
        });
    }
}

// --- i024, i025, i029: element-wise ------------------------------------------------

void run_i024(Harness& h) {
    const auto f = i024(h.path());
    const auto call = [&](const float* s, float* d, int n) { return f(s, d, n); };
    pair_checks<float, float>(h, Id::i024, call);
    pair_sweep<float, float>(h, Id::i024, counts(), call);
    inplace_sweep<float>(h, Id::i024, counts(), [&](float* d, int n) { return f(d, d, n); });
}

void run_i025(Harness& h) {
    const auto f = i025(h.path());
    const auto call = [&](const ComplexFloat* s, float* d, int n) { return f(s, d, n); };
    pair_checks<ComplexFloat, float>(h, Id::i025, call);
    pair_sweep<ComplexFloat, float>(h, Id::i025, counts(), call);
}

void run_i029(Harness& h) {
    const auto f = i029(h.path());
    const Id id = Id::i029;
    two_output_run(h, id, counts(),
                   [&](const ComplexFloat* s, float* mag, float* phase, int n) { return f(s, mag, phase, n); });
    // A missing phase array still gets the magnitudes.
    for (int n : {1, 5, 16, 17, 1000}) {
        float* m = h.output<float>(kOutA, 4, size_t(n));
        h.status(id, f(h.input<ComplexFloat>(kInA, 8, kSpecials, size_t(n)), m, nullptr, n));
        h.record<float>(id, kOutA, 4, size_t(n));
    }
}

void run_i051(Harness& h) {
    const auto f = i051(h.path());
    const auto call = [&](const double* s, float* d, int n) { return f(s, d, n); };
    pair_checks<double, float>(h, Id::i051, call);
    pair_sweep<double, float>(h, Id::i051, counts(), call);
}

// --- i026 to i028, i052: reductions -------------------------------------------------

// f(src, count, result): a null source or result, counts below 1, then the
// sweep with the result at the placement's second offset.
template <typename F>
void reduction_run(Harness& h, Id id, const std::vector<int>& list, F&& f) {
    const float* s = h.input<float>(kInA, 0, kOrdinary, 16);
    float* r = h.output<float>(kOutA, 0, 1);
    for (int n : {1, 0}) {
        h.status(id, f(nullptr, n, r));
        h.status(id, f(s, n, nullptr));
        h.status(id, f(nullptr, n, nullptr));
    }
    for (int n : {0, -1, INT32_MIN}) h.status(id, f(s, n, r));
    h.record<float>(id, kOutA, 0, 1);
    sweep(id, list, kFloatFamilies, [&](int n, const Place& p, int fam) {
        const float* src = h.input<float>(kInA, p.a, fam, size_t(n));
        // The result at a whole float.
        const size_t at = p.b - p.b % 4;
        float* result = h.output<float>(kOutA, at, 1);
        h.status(id, f(src, n, result));
        h.record<float>(id, kOutA, at, 1);
    });
}

void run_i026(Harness& h) {
    const auto f = i026(h.path());
    reduction_run(h, Id::i026, counts({std::vector<int>{0x8000, 0x10000, 0x10001}}),
                  [&](const float* s, int n, float* r) { return f(s, n, r); });
}

void run_i027(Harness& h) {
    const auto f = i027(h.path());
    reduction_run(h, Id::i027, counts({std::vector<int>{0x8000, 0x10000, 0x10001}}),
                  [&](const float* s, int n, float* r) { return f(s, n, r); });
}

// The fast mean sums blocks of 0x8000 floats.
void run_i028(Harness& h) {
    const auto f = i028(h.path());
    for (AlgorithmHint hint : {int(HINT_NONE), int(HINT_FAST), int(HINT_ACCURATE), 3, -1}) {
        reduction_run(h, Id::i028, counts({near({0x8000, 0x10000, 0x18000, 0x40000}, {-4, -1, 0, 1, 3, 4})}),
                      [&](const float* s, int n, float* r) { return f(s, n, r, hint); });
    }
}

void run_i052(Harness& h) {
    const auto f = i052(h.path());
    const Id id = Id::i052;
    const float* a = h.input<float>(kInA, 0, kOrdinary, 16);
    const float* b = h.input<float>(kInB, 0, kOrdinary, 16, 16);
    float* r = h.output<float>(kOutA, 0, 1);
    for (int n : {1, 0}) {
        h.status(id, f(nullptr, b, n, r));
        h.status(id, f(a, nullptr, n, r));
        h.status(id, f(a, b, n, nullptr));
        h.status(id, f(nullptr, nullptr, n, nullptr));
    }
    for (int n : {0, -1, INT32_MIN}) h.status(id, f(a, b, n, r));
    h.record<float>(id, kOutA, 0, 1);
    sweep(id, counts(), kFloatFamilies, [&](int n, const Place& p, int fam) {
        const float* x = h.input<float>(kInA, p.a, fam, size_t(n));
        const float* y = h.input<float>(kInB, p.b, fam + 1, size_t(n), 256);
        const size_t at = p.c - p.c % 4;
        float* result = h.output<float>(kOutA, at, 1);
        h.status(id, f(x, y, n, result));
        h.record<float>(id, kOutA, at, 1);
        // The same array twice.
        h.status(id, f(x, x, n, result));
        h.record<float>(id, kOutA, at, 1);
    });
}

// --- i030 to i035: windows ---------------------------------------------------------

// Up to 512 symmetric pairs the float windows run their block kernels;
// from 513 pairs (len 1026) one scalar loop.
const std::vector<int> kWindowLengths = [] {
    std::vector<int> out;
    for (int n = 1; n <= 40; ++n) out.push_back(n);
    for (int n : {63, 64, 65, 100, 511, 512, 513, 514, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 2047,
                  2048, 2049, 4096, 4097, 10001}) {
        out.push_back(n);
    }
    return out;
}();
constexpr size_t kWindowOffsets[] = {0, 4, 8, 12, 1, 2};
constexpr uint32_t kBlackmanAlphas[] = {0xbe23d70a, 0x00000000, 0x3e23d70a, 0x3f000000, 0xbf000000,
                                        0x3f800000, 0xbf800000, 0x7fc00000, 0x7f800000};

// f(srcdst, len, k): k counts the calls, for the parameter in turn.
template <typename T, typename F>
void window_run(Harness& h, Id id, F&& f) {
    size_t k = 0;
    for (int len : {3, 0}) h.status(id, f(nullptr, len, k++));
    T* d = h.input<T>(kOutA, 0, kOrdinary, 16);
    for (int len : {2, 1, 0, -1, INT32_MIN}) h.status(id, f(d, len, k++));
    h.record<T>(id, kOutA, 0, 16);
    for (int len : kWindowLengths) {
        for (size_t off : kWindowOffsets) {
            if (!any_byte(id) && off % 4 != 0) continue;
            for (int fam : {kOrdinary, kSpecials}) {
                T* data = h.input<T>(kOutA, off, fam, size_t(len));
                h.status(id, f(data, len, k++));
                h.record<T>(id, kOutA, off, size_t(len));
            }
        }
    }
}

void run_i030(Harness& h) {
    const auto f = i030(h.path());
    window_run<float>(h, Id::i030, [&](float* d, int n, size_t) { return f(d, n); });
}

void run_i031(Harness& h) {
    const auto f = i031(h.path());
    window_run<ComplexFloat>(h, Id::i031, [&](ComplexFloat* d, int n, size_t) { return f(d, n); });
}

void run_i032(Harness& h) {
    const auto f = i032(h.path());
    window_run<float>(h, Id::i032, [&](float* d, int n, size_t) { return f(d, n); });
}

void run_i033(Harness& h) {
    const auto f = i033(h.path());
    window_run<ComplexFloat>(h, Id::i033, [&](ComplexFloat* d, int n, size_t) { return f(d, n); });
}

template <typename T, typename F>
void blackman_run(Harness& h, Id id, F&& f) {
    // Each alpha in turn over the sweep, then every alpha at a few lengths.
    window_run<T>(h, id, [&](T* d, int n, size_t k) {
        return f(d, n, float_of(kBlackmanAlphas[k % count_of(kBlackmanAlphas)]));
    });
    for (uint32_t alpha : kBlackmanAlphas) {
        for (int len : {3, 4, 5, 8, 9, 16, 17, 33, 1025, 1026, 4097}) {
            T* data = h.input<T>(kOutA, 4, kOrdinary, size_t(len));
            h.status(id, f(data, len, float_of(alpha)));
            h.record<T>(id, kOutA, 4, size_t(len));
        }
    }
}

void run_i034(Harness& h) {
    const auto f = i034(h.path());
    blackman_run<float>(h, Id::i034, [&](float* d, int n, float alpha) { return f(d, n, alpha); });
}

void run_i035(Harness& h) {
    const auto f = i035(h.path());
    blackman_run<ComplexFloat>(h, Id::i035, [&](ComplexFloat* d, int n, float alpha) { return f(d, n, alpha); });
}

// --- i036 to i045: FFT -----------------------------------------------------------

constexpr int kMaxFftOrder = 20;
constexpr int kScaleFlags[] = {SCALE_FORWARD_BY_N, SCALE_INVERSE_BY_N, SCALE_BY_SQRT_N, SCALE_NONE};
constexpr int kBadScaleFlags[] = {0, 3, 5, 6, 7, 9, 10, 12, 15, 16, -1, INT32_MIN};
constexpr int kBadOrders[] = {-1, -2, 28, 29, 31, 32, 100, INT32_MIN, INT32_MAX};
constexpr AlgorithmHint kHints[] = {HINT_NONE, HINT_FAST, HINT_ACCURATE, 7};

// Source and destination offsets, and the work buffer: -1 none, else the
// byte offset of the caller's buffer from a page boundary.
constexpr Place kFftPlaces[] = {{0, 0, 0}, {4, 12, 0}, {8, 8, 0}, {12, 4, 0}};
constexpr int kFftBuffers[] = {-1, 0, 4, 8};

// The transforms of one record (scaling flag number fi), at the placements
// and buffers an order gets: every one up to order 12; for the longer
// transforms a share of them, the flags taking the shares in turn.
template <typename Body>
void fft_placements(int order, int fi, Body&& body) {
    if (order <= 12) {
        int k = 0;
        for (const Place& p : kFftPlaces) {
            for (int buffer : kFftBuffers) {
                // Some specials and raw bits among the shorter ones.
                body(p, buffer, order <= 10 ? k % 3 : kOrdinary);
                ++k;
            }
        }
        return;
    }
    struct Share {
        int place, buffer;
    };
    constexpr Share kShares[] = {{0, -1}, {1, 0}, {0, 4}, {1, -1}, {0, 0}, {1, 4}, {3, 8}, {2, 0}};
    if (order <= 17) {
        for (int i = 0; i < 2; ++i) {
            const Share& s = kShares[2 * fi + i];
            body(kFftPlaces[s.place], s.buffer, kOrdinary);
        }
    } else {
        const Share& s = kShares[(2 * fi + order) % 8];
        body(kFftPlaces[s.place], s.buffer, kOrdinary);
    }
}

// The create checks: a null out, bad orders, bad flags, the order checked
// first; a failed create stores nothing.
template <typename Spec, typename Create>
void create_checks(Harness& h, Id id, Create&& create) {
    h.status(id, create(nullptr, 3, SCALE_NONE, HINT_NONE));
    h.status(id, create(nullptr, 40, 0, HINT_NONE));
    for (int order : kBadOrders) {
        for (int flag : {int(SCALE_NONE), 0}) {
            Spec* spec = nullptr;
            h.status(id, create(&spec, order, flag, HINT_NONE));
            h.status(id, spec == nullptr);
        }
    }
    for (int flag : kBadScaleFlags) {
        for (int order : {0, 3, 10}) {
            Spec* spec = nullptr;
            h.status(id, create(&spec, order, flag, HINT_FAST));
            h.status(id, spec == nullptr);
        }
    }
}

// The two kinds of transform behind one set of calls. The complex inverse
// works in place; the real one takes its source and destination apart or
// the same.
struct ComplexFft {
    using Spec = FftSpec;
    using Element = ComplexFloat;
    static constexpr Id kCreate = Id::i036, kRelease = Id::i037, kSize = Id::i038, kForward = Id::i039,
                        kInverse = Id::i040;
    static constexpr bool kInverseApart = false;
    static Status create(int path, Spec** out, int order, int flag, AlgorithmHint hint) {
        return i036(path)(out, order, flag, hint);
    }
    static Status release(int path, Spec* spec) { return i037(path)(spec); }
    static Status size(int path, const Spec* spec, int* bytes) { return i038(path)(spec, bytes); }
    static Status forward(int path, const Element* src, Element* dst, const Spec* spec, void* buffer) {
        return i039(path)(src, dst, spec, buffer);
    }
    static Status inverse(int path, const Element*, Element* dst, const Spec* spec, void* buffer) {
        return i040(path)(dst, spec, buffer);
    }
};

struct RealFft {
    using Spec = RealFftSpec;
    using Element = float;
    static constexpr Id kCreate = Id::i041, kRelease = Id::i042, kSize = Id::i043, kForward = Id::i044,
                        kInverse = Id::i045;
    static constexpr bool kInverseApart = true;
    static Status create(int path, Spec** out, int order, int flag, AlgorithmHint hint) {
        return i041(path)(out, order, flag, hint);
    }
    static Status release(int path, Spec* spec) { return i042(path)(spec); }
    static Status size(int path, const Spec* spec, int* bytes) { return i043(path)(spec, bytes); }
    static Status forward(int path, const Element* src, Element* dst, const Spec* spec, void* buffer) {
        return i044(path)(src, dst, spec, buffer);
    }
    static Status inverse(int path, const Element* src, Element* dst, const Spec* spec, void* buffer) {
        return i045(path)(src, dst, spec, buffer);
    }
};

// Every order 0 to kMaxFftOrder with every scaling flag: the create, the
// buffer size, and the transforms forward out of place and in place, the
// inverse of fresh data and of the forward's result, at the order's
// placements. Before them the checks: failing creates, null and foreign
// records, null arrays.
template <typename Fft>
void run_fft(Harness& h) {
    using Spec = typename Fft::Spec;
    using T = typename Fft::Element;
    const int path = h.path();
    create_checks<Spec>(h, Fft::kCreate, [&](Spec** out, int order, int flag, AlgorithmHint hint) {
        return Fft::create(path, out, order, flag, hint);
    });
    Spec* const fake = reinterpret_cast<Spec*>(g_zero_record);
    h.status(Fft::kRelease, Fft::release(path, nullptr));
    h.status(Fft::kRelease, Fft::release(path, fake));
    int bytes = -5;
    h.status(Fft::kSize, Fft::size(path, nullptr, &bytes));
    h.status(Fft::kSize, Fft::size(path, fake, &bytes));
    h.status(Fft::kSize, bytes);

    for (int order = 0; order <= kMaxFftOrder; ++order) {
        // Elements of a transform: 2^order complex points or real samples.
        const size_t n = size_t(1) << order;
        for (int fi = 0; fi < 4; ++fi) {
            Spec* spec = nullptr;
            const Status created = Fft::create(path, &spec, order, kScaleFlags[fi], kHints[fi]);
            h.status(Fft::kCreate, created);
            h.status(Fft::kCreate, spec != nullptr);
            if (created != STATUS_OK || spec == nullptr) continue;
            bytes = -5;
            h.status(Fft::kSize, Fft::size(path, spec, &bytes));
            h.status(Fft::kSize, bytes);
            if (fi == 0) h.status(Fft::kSize, Fft::size(path, spec, nullptr));
            const size_t work_bytes = bytes > 0 ? size_t(bytes) : 0;
            const auto buffer_at = [&](int offset) -> void* {
                return offset < 0 ? nullptr : h.work(size_t(offset), work_bytes);
            };
            if (fi == 0 && order <= 10) {
                const T* s = h.input<T>(kInA, 0, kOrdinary, n);
                T* d = h.output<T>(kOutA, 0, n);
                h.status(Fft::kForward, Fft::forward(path, nullptr, d, spec, nullptr));
                h.status(Fft::kForward, Fft::forward(path, s, nullptr, spec, nullptr));
                h.status(Fft::kForward, Fft::forward(path, s, d, nullptr, nullptr));
                h.status(Fft::kForward, Fft::forward(path, s, d, fake, nullptr));
                h.status(Fft::kInverse, Fft::inverse(path, nullptr, nullptr, spec, nullptr));
                if (Fft::kInverseApart) {
                    h.status(Fft::kInverse, Fft::inverse(path, nullptr, d, spec, nullptr));
                    h.status(Fft::kInverse, Fft::inverse(path, s, nullptr, spec, nullptr));
                }
                h.status(Fft::kInverse, Fft::inverse(path, s, d, nullptr, nullptr));
                h.status(Fft::kInverse, Fft::inverse(path, s, d, fake, nullptr));
                h.record<T>(Fft::kForward, kOutA, 0, n);
            }
            fft_placements(order, fi, [&](const Place& p, int buffer, int fam) {
                const T* s = h.input<T>(kInA, p.a, fam, n);
                T* d = h.output<T>(kOutA, p.b, n);
                h.status(Fft::kForward, Fft::forward(path, s, d, spec, buffer_at(buffer)));
                h.record<T>(Fft::kForward, kOutA, p.b, n);
                T* io = h.input<T>(kOutB, p.a, fam, n, 16);
                h.status(Fft::kForward, Fft::forward(path, io, io, spec, buffer_at(buffer)));
                h.record<T>(Fft::kForward, kOutB, p.a, n);
                // A fresh spectrum, apart where the inverse allows it.
                const T* fresh = Fft::kInverseApart ? h.input<T>(kInB, p.b, fam, n, 32) : nullptr;
                T* x = Fft::kInverseApart ? h.output<T>(kOutB, p.a, n) : h.input<T>(kOutB, p.a, fam, n, 32);
                h.status(Fft::kInverse, Fft::inverse(path, Fft::kInverseApart ? fresh : x, x, spec, buffer_at(buffer)));
                h.record<T>(Fft::kInverse, kOutB, p.a, n);
                // The forward's spectrum, in place.
                h.status(Fft::kInverse, Fft::inverse(path, d, d, spec, buffer_at(buffer)));
                h.record<T>(Fft::kInverse, kOutA, p.b, n);
            });
            h.status(Fft::kRelease, Fft::release(path, spec));
        }
        h.release_work();
    }
}

// A complex record handed to the real exports and the other way round.
void run_fft_foreign_records(Harness& h) {
    const int path = h.path();
    FftSpec* complex_spec = nullptr;
    RealFftSpec* real_spec = nullptr;
    h.status(Id::i036, ComplexFft::create(path, &complex_spec, 4, SCALE_NONE, HINT_NONE));
    h.status(Id::i041, RealFft::create(path, &real_spec, 4, SCALE_NONE, HINT_NONE));
    if (complex_spec != nullptr && real_spec != nullptr) {
        RealFftSpec* wrong_real = reinterpret_cast<RealFftSpec*>(complex_spec);
        FftSpec* wrong_complex = reinterpret_cast<FftSpec*>(real_spec);
        int bytes = -5;
        const float* s = h.input<float>(kInA, 0, kOrdinary, 32);
        float* d = h.output<float>(kOutA, 0, 32);
        h.status(Id::i043, RealFft::size(path, wrong_real, &bytes));
        h.status(Id::i044, RealFft::forward(path, s, d, wrong_real, nullptr));
        h.status(Id::i045, RealFft::inverse(path, s, d, wrong_real, nullptr));
        h.status(Id::i042, RealFft::release(path, wrong_real));
        h.record<float>(Id::i044, kOutA, 0, 32);
        ComplexFloat* c = h.input<ComplexFloat>(kOutB, 0, kOrdinary, 16);
        h.status(Id::i038, ComplexFft::size(path, wrong_complex, &bytes));
        h.status(Id::i039, ComplexFft::forward(path, c, c, wrong_complex, nullptr));
        h.status(Id::i040, ComplexFft::inverse(path, c, c, wrong_complex, nullptr));
        h.status(Id::i037, ComplexFft::release(path, wrong_complex));
        h.record<ComplexFloat>(Id::i039, kOutB, 0, 16);
        h.status(Id::i038, bytes);
    }
    if (complex_spec != nullptr) h.status(Id::i037, ComplexFft::release(path, complex_spec));
    if (real_spec != nullptr) h.status(Id::i042, RealFft::release(path, real_spec));
}

// --- i046, i047: FIR design ------------------------------------------------------

const std::vector<int> kDesignLengths = [] {
    std::vector<int> out;
    for (int n = 3; n <= 70; ++n) out.push_back(n);
    for (int n : {101, 127, 128, 255, 256, 257, 511, 512, 513, 1000, 1023, 1024, 1025, 1026, 1027, 1028, 2049, 4097}) {
        out.push_back(n);
    }
    return out;
}();
constexpr WindowType kWindows[] = {WINDOW_BARTLETT, WINDOW_BLACKMAN, WINDOW_HAMMING, WINDOW_HANN, 4, -1};
// Usable cutoffs, from tiny to just below 0.5.
constexpr double kCutoffs[] = {1e-17, 1e-9, 1e-3, 0.01, 0.05, 0.1, 0.125,
                               0.2, 0.25, 1.0 / 3, 0.4, 0.45, 0.49, 0.499999};
// Refused ones: zeros, 0.5 and above, negative, NaN, infinities.
constexpr uint64_t kBadCutoffs[] = {0x0000000000000000, 0x8000000000000000, 0x3fe0000000000000, 0x3fe3333333333333,
                                    0xbfb999999999999a, 0x7ff8000000000000, 0x7ff0000000000000, 0xfff0000000000000,
                                    0x3ff0000000000000};
constexpr size_t kTapOffsets[] = {0, 8, 4, 12};

void run_design(Harness& h) {
    const auto lowpass = i046(h.path());
    const auto bandpass = i047(h.path());
    double* taps = h.output<double>(kOutA, 0, 64);
    for (int len : {31, 3, 0}) {
        h.status(Id::i046, lowpass(0.25, nullptr, len, WINDOW_HAMMING, 1));
        h.status(Id::i047, bandpass(0.1, 0.3, nullptr, len, WINDOW_HAMMING, 1));
    }
    for (int len : {4, 3, 2, 1, 0, -1, INT32_MIN}) {
        h.status(Id::i046, lowpass(0.25, taps, len, WINDOW_HAMMING, 1));
        h.status(Id::i047, bandpass(0.1, 0.3, taps, len, WINDOW_HAMMING, 1));
    }
    for (uint64_t bad : kBadCutoffs) {
        for (int normalize : {0, 1}) {
            h.status(Id::i046, lowpass(double_of(bad), taps, 31, WINDOW_HANN, normalize));
            h.status(Id::i047, bandpass(double_of(bad), 0.3, taps, 31, WINDOW_HANN, normalize));
            h.status(Id::i047, bandpass(0.1, double_of(bad), taps, 31, WINDOW_HANN, normalize));
        }
    }
    // low >= high.
    const double crossed[][2] = {{0.3, 0.1}, {0.2, 0.2}, {0.25, 0.25}};
    for (const auto& pair : crossed) h.status(Id::i047, bandpass(pair[0], pair[1], taps, 31, WINDOW_BLACKMAN, 1));
    h.record<double>(Id::i046, kOutA, 0, 64);
    h.record<double>(Id::i047, kOutA, 0, 64);

    size_t k = 0;
    for (int len : kDesignLengths) {
        // Every cutoff for the shorter designs, a few for the longer ones.
        const size_t step = len <= 70 ? 1 : 4;
        for (WindowType window : kWindows) {
            for (int normalize : {0, 1}) {
                for (size_t c = k % step; c < count_of(kCutoffs); c += step) {
                    const size_t off = kTapOffsets[k++ % count_of(kTapOffsets)];
                    double* t = h.output<double>(kOutA, off, size_t(len));
                    // normalize 7 stands for any non-zero value.
                    const int norm = normalize == 1 && c % 5 == 4 ? 7 : normalize;
                    h.status(Id::i046, lowpass(kCutoffs[c], t, len, window, norm));
                    h.record<double>(Id::i046, kOutA, off, size_t(len));
                }
                for (size_t lo = k % step; lo < count_of(kCutoffs); lo += step) {
                    const size_t hi = (lo + 1 + k % 5) % count_of(kCutoffs);
                    if (hi <= lo) continue;
                    const size_t off = kTapOffsets[k++ % count_of(kTapOffsets)];
                    double* t = h.output<double>(kOutA, off, size_t(len));
                    h.status(Id::i047, bandpass(kCutoffs[lo], kCutoffs[hi], t, len, window, normalize));
                    h.record<double>(Id::i047, kOutA, off, size_t(len));
                }
            }
        }
    }
}

// --- i048 to i050: FIR filters ----------------------------------------------------

// Source and destination offsets of a state's blocks, in turn.
constexpr Place kFirPlaces[] = {{0, 0, 0}, {4, 12, 0}, {8, 4, 0}, {12, 8, 0}};

// Taps from the start of slot kInB and a delay line (newest first) behind
// them, from the family's samples at `first`.
struct FirInputs {
    const float* taps;
    const float* delay;
};

FirInputs fir_inputs(Harness& h, int tap_count, int delay_length, int fam, size_t first) {
    const size_t delay_at = (size_t(tap_count) * 4 + 64) / 16 * 16 + 8;
    h.output<unsigned char>(kInB, 0, delay_at + size_t(delay_length) * 4);
    const float* taps = h.copy_in<float>(kInB, 0, fam, size_t(tap_count), first);
    const float* delay = h.copy_in<float>(kInB, delay_at, fam, size_t(delay_length), first + size_t(tap_count));
    return {taps, delay};
}

// What a create left in *out: untouched, null, or a record.
int stored(const FirState* state) {
    return state == reinterpret_cast<const FirState*>(g_untouched) ? 0 : state == nullptr ? 1 : 2;
}

FirState* fir_create(Harness& h, const float* taps, int tap_count, int up, int up_phase, int down, int down_phase,
                     const float* delay) {
    FirState* state = reinterpret_cast<FirState*>(g_untouched);
    h.status(Id::i049, i049(h.path())(&state, taps, tap_count, up, up_phase, down, down_phase, delay));
    const int kind = stored(state);
    h.status(Id::i049, kind);
    return kind == 2 ? state : nullptr;
}

void fir_release(Harness& h, FirState* state) {
    if (state != nullptr) h.status(Id::i048, i048(h.path())(state));
}

// Filters blocks of these counts through a state, each block the stream's
// next samples (count*down in, count*up out), at the placements in turn.
void fir_stream(Harness& h, FirState* state, int up, int down, const std::vector<int>& blocks, int fam) {
    const auto filter = i050(h.path());
    size_t pos = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int n = blocks[b];
        const size_t inputs = size_t(n) * size_t(down), outputs = size_t(n) * size_t(up);
        const Place& p = kFirPlaces[b % count_of(kFirPlaces)];
        if (pos + inputs > 500000) pos = 0;
        const float* src = h.input<float>(kInA, p.a, fam, inputs, pos);
        float* dst = h.output<float>(kOutA, p.b, outputs);
        h.status(Id::i050, filter(src, dst, n, state));
        h.record<float>(Id::i050, kOutA, p.b, outputs);
        pos += inputs;
    }
}

// Single rate: the direct form below 64 taps, overlap-save from 64 taps
// for blocks of 512 samples or more; the SSSE3 direct form reads its tap
// copies from 32 taps.
constexpr int kSingleRateTaps[] = {1,  2,  3,  4,   5,   6,   7,   8,   9,   10,  31,  32,  33,
                                   63, 64, 65, 100, 127, 128, 129, 200, 255, 256, 257, 500};
const std::vector<int> kSingleRateBlocks = {1,  2,  3,  4,   5,   6,   7,    8,    9, 10, 11, 12,   13, 14, 15,
                                            16, 17, 18, 19,  20,  511, 512,  513,  1000, 3000, 1, 64, 5,  4096, 2};

struct Rates {
    int up, down;
};
constexpr Rates kRates[] = {{1, 2},   {2, 1},   {3, 2}, {2, 3}, {160, 147}, {147, 160}, {1, 4},
                            {4, 1},   {1, 3},   {3, 1}, {5, 7}, {7, 5},     {1, 10},    {10, 1}};
const std::vector<int> kMultirateBlocks = {1, 2, 3, 7, 16, 33, 100, 5};

// Tap counts on both sides of the layout choice: one up factor takes the
// padded bank above 3D taps, larger ones above about 9D/7.
std::vector<int> multirate_taps(const Rates& r) {
    std::vector<int> out = {1, 2, 5, r.down, r.down + 1, (9 * r.down) / 7, (9 * r.down) / 7 + 1, 2 * r.down + 1,
                            3 * r.down, 3 * r.down + 1, 64, 100};
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void run_fir(Harness& h) {
    const int path = h.path();
    const auto create = i049(path);
    const auto release = i048(path);
    const auto filter = i050(path);

    // Creation checks in order: pointers, tap count, rates, phases; then
    // taps too many for the FFT and records too large to allocate (both
    // refused before the taps are read).
    {
        const FirInputs in = fir_inputs(h, 16, 16, kOrdinary, 0);
        FirState* state = reinterpret_cast<FirState*>(g_untouched);
        h.status(Id::i049, create(nullptr, in.taps, 4, 1, 0, 1, 0, nullptr));
        h.status(Id::i049, create(&state, nullptr, 4, 1, 0, 1, 0, nullptr));
        h.status(Id::i049, create(nullptr, nullptr, 0, 0, -1, 0, -1, nullptr));
        for (int taps : {0, -1, INT32_MIN}) {
            h.status(Id::i049, create(&state, in.taps, taps, 1, 0, 1, 0, nullptr));
            h.status(Id::i049, create(&state, in.taps, taps, 0, -1, 0, -1, nullptr));
        }
        const int bad_rates[][4] = {{0, 0, 1, 0},  {1, 0, 0, 0},         {-1, 0, 1, 0}, {1, 0, -1, 0},
                                    {0, -1, 0, -1}, {INT32_MIN, 0, 1, 0}, {1, 0, INT32_MIN, 5}};
        for (const auto& r : bad_rates) h.status(Id::i049, create(&state, in.taps, 4, r[0], r[1], r[2], r[3], nullptr));
        const int bad_phases[][4] = {{1, 1, 1, 0}, {1, -1, 1, 0}, {1, 0, 1, 1},  {1, 0, 1, -1}, {2, 2, 3, 0},
                                     {2, 0, 3, 3}, {2, -1, 3, 0}, {2, 0, 3, -1}, {3, 3, 2, 2},  {160, 160, 147, 0}};
        for (const auto& r : bad_phases) {
            h.status(Id::i049, create(&state, in.taps, 4, r[0], r[1], r[2], r[3], nullptr));
        }
        h.status(Id::i049, stored(state));
        for (int taps : {1 << 26, (1 << 26) + 1, INT32_MAX}) {
            fir_release(h, fir_create(h, in.taps, taps, 1, 0, 1, 0, nullptr));
        }
        const int huge[][2] = {{1, 1 << 30}, {1 << 30, 1}, {INT32_MAX, INT32_MAX}, {1 << 28, 1 << 28}};
        for (const auto& r : huge) fir_release(h, fir_create(h, in.taps, 1, r[0], 0, r[1], 0, nullptr));
    }

    // Filter and release checks: null pointers, counts below 1, records of
    // no FIR kind, calls whose totals leave the int32 range.
    {
        const FirInputs in = fir_inputs(h, 16, 16, kOrdinary, 0);
        FirState* single = fir_create(h, in.taps, 5, 1, 0, 1, 0, nullptr);
        FirState* decimate = fir_create(h, in.taps, 8, 1, 0, 2, 0, nullptr);
        FirState* interpolate = fir_create(h, in.taps, 8, 2, 0, 1, 0, nullptr);
        FirState* resample = fir_create(h, in.taps, 16, 160, 0, 147, 0, nullptr);
        FftSpec* spec = nullptr;
        h.status(Id::i036, i036(path)(&spec, 3, SCALE_NONE, HINT_NONE));
        FirState* const fake = reinterpret_cast<FirState*>(g_zero_record);
        const float* src = h.input<float>(kInA, 0, kOrdinary, 64);
        float* dst = h.output<float>(kOutA, 0, 64);
        if (single != nullptr) {
            h.status(Id::i050, filter(nullptr, dst, 1, single));
            h.status(Id::i050, filter(src, nullptr, 1, single));
            for (int n : {0, -1, INT32_MIN}) h.status(Id::i050, filter(src, dst, n, single));
        }
        h.status(Id::i050, filter(src, dst, 1, nullptr));
        h.status(Id::i050, filter(nullptr, nullptr, 0, nullptr));
        h.status(Id::i050, filter(src, dst, 1, fake));
        if (spec != nullptr) h.status(Id::i050, filter(src, dst, 1, reinterpret_cast<FirState*>(spec)));
        if (decimate != nullptr) {
            for (int n : {1 << 30, INT32_MAX}) h.status(Id::i050, filter(src, dst, n, decimate));
        }
        if (interpolate != nullptr) {
            for (int n : {1 << 30, INT32_MAX}) h.status(Id::i050, filter(src, dst, n, interpolate));
        }
        if (resample != nullptr) {
            for (int n : {14608732, 14608733, 20000000}) h.status(Id::i050, filter(src, dst, n, resample));
        }
        h.record<float>(Id::i050, kOutA, 0, 64);
        h.status(Id::i048, release(nullptr));
        h.status(Id::i048, release(fake));
        if (spec != nullptr) {
            h.status(Id::i048, release(reinterpret_cast<FirState*>(spec)));
            h.status(Id::i037, i037(path)(spec));
        }
        for (FirState* s : {single, decimate, interpolate, resample}) fir_release(h, s);
    }

    // Single rate: every tap count without and with a delay line, then some
    // through specials.
    size_t first = 0;
    for (int taps : kSingleRateTaps) {
        for (bool with_delay : {false, true}) {
            const FirInputs in = fir_inputs(h, taps, taps, kOrdinary, first);
            first = (first + 977) % 100000;
            FirState* state = fir_create(h, in.taps, taps, 1, 0, 1, 0, with_delay ? in.delay : nullptr);
            if (state == nullptr) continue;
            fir_stream(h, state, 1, 1, kSingleRateBlocks, kOrdinary);
            fir_release(h, state);
        }
    }
    for (int taps : {5, 33, 64, 200}) {
        const FirInputs in = fir_inputs(h, taps, taps, kSpecials, first);
        FirState* state = fir_create(h, in.taps, taps, 1, 0, 1, 0, in.delay);
        if (state == nullptr) continue;
        fir_stream(h, state, 1, 1, {1, 7, 16, 600, 3}, kSpecials);
        fir_release(h, state);
    }

    // Multirate: each pair of factors at the first, last and middle phases,
    // with and without a delay line of ceil(T/U) samples.
    for (const Rates& r : kRates) {
        const int phases[][2] = {{0, 0}, {r.up - 1, r.down - 1}, {r.up / 2, r.down / 2}};
        for (int taps : multirate_taps(r)) {
            const int delay_length = (taps + r.up - 1) / r.up;
            for (int ph = 0; ph < 3; ++ph) {
                if (ph > 0 && phases[ph][0] == phases[ph - 1][0] && phases[ph][1] == phases[ph - 1][1]) continue;
                for (bool with_delay : {false, true}) {
                    if (ph == 1 && !with_delay) continue;
                    if (ph == 2 && with_delay) continue;
                    const FirInputs in = fir_inputs(h, taps, delay_length, kOrdinary, first);
                    first = (first + 1231) % 100000;
                    FirState* state = fir_create(h, in.taps, taps, r.up, phases[ph][0], r.down, phases[ph][1],
                                                 with_delay ? in.delay : nullptr);
                    if (state == nullptr) continue;
                    fir_stream(h, state, r.up, r.down, kMultirateBlocks, kOrdinary);
                    fir_release(h, state);
                }
            }
        }
    }
}

// --- The run ---------------------------------------------------------------------

using Runner = void (*)(Harness&);
constexpr Runner kRunners[] = {
    run_memory, run_i003, run_i004, run_i005, run_i006, run_i007, run_i008, run_i009, run_i010, run_i013,
    run_i014,   run_i015, run_i016, run_i017, run_i018, run_i019, run_i020, run_i021, run_i022, run_i023,
    run_i024,   run_i025, run_i026, run_i027, run_i028, run_i029, run_i030, run_i031, run_i032, run_i033,
    run_i034,   run_i035, run_fft<ComplexFft>, run_fft<RealFft>, run_fft_foreign_records, run_design, run_fir, run_i051,
    run_i052,
};

void hex(uint64_t v, char* out) {
    for (int i = 15; i >= 0; --i, v >>= 4) out[i] = "0123456789abcdef"[v & 15];
    out[16] = '\0';
}

int run(bool times, bool any_nan) {
    zel32::test::write_x87_control(kX87Control);
    zel32::test::write_mxcsr(kMxcsr);
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const Pools pools;
    Harness h(pools);
    h.set_any_nan(any_nan);
    const std::vector<int>& paths = zel32::test::available_paths();
    std::vector<std::vector<uint64_t>> hashes(kExportCount, std::vector<uint64_t>(paths.size()));
    int missing = 0;
    for (size_t p = 0; p < paths.size(); ++p) {
        h.begin(paths[p]);
        for (size_t i = 0; i < count_of(kRunners); ++i) {
            const auto start = std::chrono::steady_clock::now();
            kRunners[i](h);
            if (times) {
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                std::fprintf(stderr, "%s runner %zu: %.3f s\n", zel32::test::path_name(paths[p]), i, took.count());
            }
        }
        for (int e = 0; e < kExportCount; ++e) {
            hashes[e][p] = h.hash(e);
            if (h.calls(e) == 0) {
                std::fprintf(stderr, "zel32_export_hash: %s was not called on %s\n", kExportNames[e],
                             zel32::test::path_name(paths[p]));
                ++missing;
            }
        }
    }
    Fnv total;
    for (int e = 0; e < kExportCount; ++e) {
        for (size_t p = 0; p < paths.size(); ++p) {
            char digits[17];
            hex(hashes[e][p], digits);
            char line[64];
            const int len = std::snprintf(line, sizeof line, "%s %s %s\n", kExportNames[e],
                                          zel32::test::path_name(paths[p]), digits);
            total.bytes(line, size_t(len));
            std::fputs(line, stdout);
        }
    }
    char digits[17];
    hex(total.value(), digits);
    std::printf("total %s\n", digits);
    return missing == 0 ? 0 : 1;
}

}  // namespace
}  // namespace export_hash

int main(int argc, char** argv) {
    bool times = false, any_nan = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--times") == 0) {
            times = true;
        } else if (std::strcmp(argv[i], "--any-nan") == 0) {
            any_nan = true;
        } else {
            std::fprintf(stderr, "usage: zel32_export_hash [--times] [--any-nan]\n");
            return 2;
        }
    }
    return export_hash::run(times, any_nan);
}
