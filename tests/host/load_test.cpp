// Loads the shipped library at run time and calls it only through the names
// and ordinals it exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "zel32.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace {

struct ExportName {
    int ordinal;
    const char* name;
};

// Each ZEL32_EXPORT row in the included header expands to one {ordinal, "name"} pair and drops its
// other arguments, so the table follows the export list without being kept by hand.
const ExportName kExports[] = {
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) {ordinal, #name},
#include "zel32_exports.h"
#undef ZEL32_EXPORT
};

// Owns the module handle from constructor to destructor. A failed load leaves the handle null
// rather than stopping the program, so each test asserts loaded() before it looks anything up.
class Library {
public:
    Library() {
#if defined(_WIN32)
        handle_ = LoadLibraryA(ZEL32_LIBRARY_FILE);
#else
        // The slash makes dlopen take the name as a path relative to the working directory instead
        // of searching the library paths. RTLD_NOW turns an unresolved function into a load
        // failure here rather than at its first call, and RTLD_LOCAL keeps the library's names
        // from satisfying other modules.
        handle_ = dlopen("./" ZEL32_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    ~Library() {
#if defined(_WIN32)
        if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
#else
        if (handle_) dlclose(handle_);
#endif
    }
    bool loaded() const { return handle_ != nullptr; }
    void* by_name(const char* name) const {
#if defined(_WIN32)
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
        return dlsym(handle_, name);
#endif
    }
#if defined(_WIN32)
    // GetProcAddress reads its name argument as an ordinal when the high bits are zero;
    // MAKEINTRESOURCEA builds such a value.
    void* by_ordinal(int ordinal) const {
        return reinterpret_cast<void*>(
            GetProcAddress(static_cast<HMODULE>(handle_), MAKEINTRESOURCEA(static_cast<WORD>(ordinal))));
    }
#endif
    // Nothing checks Fn against the export: the caller must give the exact signature, ZEL32_CALL
    // included. A missing name comes back as a null function pointer.
    template <typename Fn>
    Fn get(const char* name) const {
        return reinterpret_cast<Fn>(by_name(name));
    }

private:
    void* handle_ = nullptr;
};

// Loaded on the first call, shared by the tests, and unloaded when the program's static objects
// are destroyed.
const Library& library() {
    static Library lib;
    return lib;
}

TEST(HostLoad, EveryListedExportResolvesByName) {
    ASSERT_TRUE(library().loaded());
    for (const ExportName& e : kExports) {
        EXPECT_NE(library().by_name(e.name), nullptr) << e.name;
    }
}

#if defined(_WIN32)
TEST(HostLoad, OrdinalsMatchNames) {
    ASSERT_TRUE(library().loaded());
    for (const ExportName& e : kExports) {
        EXPECT_EQ(library().by_ordinal(e.ordinal), library().by_name(e.name)) << e.name;
    }
}
#endif

TEST(HostLoad, AlignedBlocksAndCopy) {
    ASSERT_TRUE(library().loaded());
    auto alloc = library().get<void*(ZEL32_CALL*)(int)>("i001");
    auto release = library().get<void(ZEL32_CALL*)(void*)>("i002");
    auto copy = library().get<Status(ZEL32_CALL*)(const void*, void*, int)>("i003");
    auto fill = library().get<Status(ZEL32_CALL*)(int, void*, int)>("i006");
    auto scale = library().get<Status(ZEL32_CALL*)(float, float*, int)>("i018");
    ASSERT_TRUE(alloc && release && copy && fill && scale);

    EXPECT_EQ(alloc(0), nullptr);
    void* a = alloc(4096);
    void* b = alloc(4096);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 32, 0u);
    EXPECT_EQ(fill(0x5A, a, 4096), STATUS_OK);
    EXPECT_EQ(copy(a, b, 4096), STATUS_OK);
    EXPECT_EQ(static_cast<unsigned char*>(b)[4095], 0x5A);
    // The null check comes before the empty length: a null source is an error even with nothing to
    // copy.
    EXPECT_EQ(copy(nullptr, b, 0), STATUS_NULL_POINTER);
    float* f = static_cast<float*>(a);
    for (int i = 0; i < 1024; ++i) f[i] = static_cast<float>(i);
    EXPECT_EQ(scale(0.5f, f, 1024), STATUS_OK);
    // 1023 * 0.5 is exactly 511.5 in a float, so an exact comparison holds. This is the last of
    // the 1024 floats that fill the 4096-byte block.
    EXPECT_EQ(f[1023], 511.5f);
    release(a);
    release(b);
    release(nullptr);
}

#if defined(__i386__)
extern "C" void call_with_stack_offset(void (*fn)(void*), void* arg, unsigned offset);

// Every vector export once, over buffers long enough for the SIMD loops,
// entered with the stack at a chosen 4-byte residue. Each export must give
// the same bytes whatever the residue: a kernel that spilled vectors to an
// unrealigned frame would fault or differ.
struct StackRun {
    const Library* lib;
    // Results in call order, joined into one byte string so that two runs compare as a whole.
    std::vector<unsigned char> out;
    std::vector<Status> statuses;
};

// Aborts on a missing export because a function that returns a value can't use the ASSERT macros,
// and going on would call through null.
template <typename Fn>
Fn resolve(const Library& lib, const char* name) {
    Fn fn = lib.get<Fn>(name);
    if (fn == nullptr) std::abort();
    return fn;
}

// Has the plain void(void*) shape that call_with_stack_offset takes, so everything goes in and out
// through the StackRun. The calls share the buffer c and some work in place on what earlier ones
// left there, so their order is part of the result.
void run_exports(void* arg) {
    StackRun& run = *static_cast<StackRun*>(arg);
    const Library& lib = *run.lib;
    const int n = 4099;  // odd: heads, blocks and tails all run
    auto alloc = resolve<void*(ZEL32_CALL*)(int)>(lib, "i001");
    auto release = resolve<void(ZEL32_CALL*)(void*)>(lib, "i002");
    // n * 8 bytes hold n complex values or 2n floats (32792 bytes); the extra 64 leave room for
    // starts shifted by a few elements.
    float* a = static_cast<float*>(alloc(n * 8 + 64));
    float* b = static_cast<float*>(alloc(n * 8 + 64));
    float* c = static_cast<float*>(alloc(n * 8 + 64));
    // Bytes that a call leaves untouched are kept as well, so they must begin the same in each
    // run.
    std::memset(c, 0, n * 8 + 64);
    for (int i = 0; i < 2 * n; ++i) {
        // a runs from -12 to 13 in steps of 0.25, with both signs and zero; b runs from 1 to 27
        // and stays positive. Floats hold all these values exactly.
        a[i] = 0.25f * static_cast<float>((i * 37) % 101) - 12.0f;
        b[i] = 0.5f * static_cast<float>((i * 11) % 53) + 1.0f;
    }
    auto* ca = reinterpret_cast<ComplexFloat*>(a);
    auto* cc = reinterpret_cast<ComplexFloat*>(c);
    float r = 0;
    std::vector<Status>& st = run.statuses;
    // Copies at once, since the next call may overwrite the same buffer.
    auto keep = [&](const void* p, size_t bytes) {
        const unsigned char* q = static_cast<const unsigned char*>(p);
        run.out.insert(run.out.end(), q, q + bytes);
    };

    // The source starts 4 bytes past an aligned address and the length is 16389 bytes, so neither
    // is a multiple of a vector. The 7 bytes after the copy are kept too, and a write past the end
    // would have to be the same in each run to pass.
    st.push_back(resolve<Status(ZEL32_CALL*)(const void*, void*, int)>(lib, "i003")(a + 1, c, n * 4 - 7));
    keep(c, n * 4);
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, float*, int)>(lib, "i004")(b, c, n));
    st.push_back(resolve<Status(ZEL32_CALL*)(const ComplexFloat*, ComplexFloat*, int)>(lib, "i005")(ca, cc, n));
    keep(c, n * 8);
    st.push_back(resolve<Status(ZEL32_CALL*)(int, void*, int)>(lib, "i006")(0x5A, c, n * 8 - 3));
    keep(c, n * 8);
    st.push_back(resolve<Status(ZEL32_CALL*)(const ComplexFloat*, float*, int)>(lib, "i007")(ca, c, n));
    keep(c, n * 4);
    // The second output starts 16396 bytes into c, 12 past a multiple of 32, so the two outputs
    // differ in alignment.
    st.push_back(resolve<Status(ZEL32_CALL*)(const ComplexFloat*, float*, float*, int)>(lib, "i008")(ca, c, c + n, n));
    keep(c, n * 8);
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, const float*, ComplexFloat*, int)>(lib, "i009")(a, b, cc, n));
    keep(c, n * 8);
    std::vector<int32_t> ints(n);
    // Runs from -7000000 to 43589810 without overflowing int, and goes past 2^24, above which a
    // float can't hold every integer and the conversion has to round.
    for (int i = 0; i < n; ++i) ints[i] = i * 12345 - 7000000;
    st.push_back(resolve<Status(ZEL32_CALL*)(const int32_t*, float*, int, int)>(lib, "i010")(ints.data(), c, n, 3));
    keep(c, n * 4);
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, int32_t*, int, RoundMode, int)>(lib, "i013")(a, ints.data(), n, ROUND_NEAREST_EVEN, -4));
    keep(ints.data(), n * 4);
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, const float*, float*, int)>(lib, "i014")(a, b, c, n));
    keep(c, n * 4);
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, float*, int)>(lib, "i015")(a, c, n));
    st.push_back(resolve<Status(ZEL32_CALL*)(float, float*, int)>(lib, "i016")(1.5f, c, n));
    // n / 2 is 2049 elements of 8 bytes, 16392 in all, which stays inside the n floats (16396
    // bytes) kept after this group.
    st.push_back(resolve<Status(ZEL32_CALL*)(const ComplexFloat*, ComplexFloat*, int)>(lib, "i017")(ca, cc, n / 2));
    st.push_back(resolve<Status(ZEL32_CALL*)(float, float*, int)>(lib, "i018")(0.75f, c, n));
    st.push_back(resolve<Status(ZEL32_CALL*)(float, float, ComplexFloat*, int)>(lib, "i019")(0.5f, -2.0f, cc, n / 2));
    st.push_back(resolve<Status(ZEL32_CALL*)(double, double*, int)>(lib, "i020")(3.0, reinterpret_cast<double*>(c), n / 2));
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, float*, int)>(lib, "i021")(b, c, n));
    st.push_back(resolve<Status(ZEL32_CALL*)(const ComplexFloat*, ComplexFloat*, int)>(lib, "i022")(ca, cc, n / 2));
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, float, float*, int)>(lib, "i023")(b, 0.125f, c, n));
    keep(c, n * 4);
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, float*, int)>(lib, "i024")(a, c, n));
    keep(c, n * 4);
    st.push_back(resolve<Status(ZEL32_CALL*)(const ComplexFloat*, float*, int)>(lib, "i025")(ca, c, n));
    keep(c, n * 4);
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, int, float*)>(lib, "i026")(a + 3, n - 3, &r));
    keep(&r, 4);
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, int, float*)>(lib, "i027")(a + 1, n - 1, &r));
    keep(&r, 4);
    for (AlgorithmHint hint : {HINT_NONE, HINT_FAST}) {
        st.push_back(resolve<Status(ZEL32_CALL*)(const float*, int, float*, AlgorithmHint)>(lib, "i028")(a, n, &r, hint));
        keep(&r, 4);
    }
    st.push_back(resolve<Status(ZEL32_CALL*)(const ComplexFloat*, float*, float*, int)>(lib, "i029")(ca, c, c + n, n));
    keep(c, n * 8);
    // The windows weigh what the polar conversion left in c: long vectors
    // through the scalar loops, shorter ones through the blocks.
    st.push_back(resolve<Status(ZEL32_CALL*)(float*, int)>(lib, "i030")(c, n));
    st.push_back(resolve<Status(ZEL32_CALL*)(ComplexFloat*, int)>(lib, "i031")(cc, 1000));
    st.push_back(resolve<Status(ZEL32_CALL*)(float*, int)>(lib, "i032")(c + 1, 1001));
    st.push_back(resolve<Status(ZEL32_CALL*)(ComplexFloat*, int)>(lib, "i033")(cc, n));
    st.push_back(resolve<Status(ZEL32_CALL*)(float*, int, float)>(lib, "i034")(c, 1001, -0.16f));
    st.push_back(resolve<Status(ZEL32_CALL*)(ComplexFloat*, int, float)>(lib, "i035")(cc, 999, 0.1f));
    keep(c, n * 8);
    std::vector<double> taps(257);
    // The next design asks for 256 taps in the same 257-element vector, and keep still takes all
    // 257.
    st.push_back(resolve<Status(ZEL32_CALL*)(double, double*, int, WindowType, int)>(lib, "i046")(0.2, taps.data(), 257, WINDOW_HAMMING, 1));
    keep(taps.data(), taps.size() * 8);
    st.push_back(resolve<Status(ZEL32_CALL*)(double, double, double*, int, WindowType, int)>(lib, "i047")(0.1, 0.3, taps.data(), 256, WINDOW_BLACKMAN, 1));
    keep(taps.data(), taps.size() * 8);
    std::vector<double> d(n);
    // The values reach nearly 5e29 on both sides, well inside the float range, while the middle
    // one (i = 2049) is only 204.9, so large and small magnitudes are both narrowed.
    for (int i = 0; i < n; ++i) d[i] = 1e30 * (i - n / 2) / n + 0.1 * i;
    st.push_back(resolve<Status(ZEL32_CALL*)(const double*, float*, int)>(lib, "i051")(d.data(), c, n));
    keep(c, n * 4);
    // The two sources start 4 and 8 bytes past alignment, so no single shift aligns both.
    st.push_back(resolve<Status(ZEL32_CALL*)(const float*, const float*, int, float*)>(lib, "i052")(a + 1, b + 2, n - 2, &r));
    keep(&r, 4);
    // The transforms of every order this processor's path runs (create
    // refuses the others), forward out of place and inverse in place.
    auto create = resolve<Status(ZEL32_CALL*)(FftSpec**, int, int, AlgorithmHint)>(lib, "i036");
    auto free_spec = resolve<Status(ZEL32_CALL*)(FftSpec*)>(lib, "i037");
    auto buffer_size = resolve<Status(ZEL32_CALL*)(const FftSpec*, int*)>(lib, "i038");
    auto forward = resolve<Status(ZEL32_CALL*)(const ComplexFloat*, ComplexFloat*, const FftSpec*, void*)>(lib, "i039");
    auto inverse = resolve<Status(ZEL32_CALL*)(ComplexFloat*, const FftSpec*, void*)>(lib, "i040");
    for (int order = 0; order <= 10; ++order) {
        FftSpec* spec = nullptr;
        // A refused order adds neither status nor bytes. If one run refused an order that another
        // accepted, the recorded lengths would differ and the comparison would fail.
        if (create(&spec, order, SCALE_BY_SQRT_N, HINT_NONE) == STATUS_BAD_ORDER) continue;
        int bytes = -1;
        st.push_back(buffer_size(spec, &bytes));
        keep(&bytes, 4);
        st.push_back(forward(ca + 1, cc, spec, nullptr));
        // 2^order complex values of 8 bytes: 8192 bytes at order 10.
        keep(c, 8u << order);
        st.push_back(inverse(cc, spec, nullptr));
        keep(c, 8u << order);
        st.push_back(free_spec(spec));
    }
    // The real transforms of every order this path runs up to 12, forward
    // out of place from an unaligned source, inverse in place.
    auto real_create = resolve<Status(ZEL32_CALL*)(RealFftSpec**, int, int, AlgorithmHint)>(lib, "i041");
    auto real_free = resolve<Status(ZEL32_CALL*)(RealFftSpec*)>(lib, "i042");
    auto real_size = resolve<Status(ZEL32_CALL*)(const RealFftSpec*, int*)>(lib, "i043");
    auto real_forward = resolve<Status(ZEL32_CALL*)(const float*, float*, const RealFftSpec*, void*)>(lib, "i044");
    auto real_inverse = resolve<Status(ZEL32_CALL*)(const float*, float*, const RealFftSpec*, void*)>(lib, "i045");
    for (int order = 0; order <= 12; ++order) {
        RealFftSpec* spec = nullptr;
        if (real_create(&spec, order, SCALE_INVERSE_BY_N, HINT_NONE) == STATUS_BAD_ORDER) continue;
        int bytes = -1;
        st.push_back(real_size(spec, &bytes));
        keep(&bytes, 4);
        st.push_back(real_forward(a + 1, c, spec, nullptr));
        // 2^order floats, half the size of the complex case: 16384 bytes at order 12, still within
        // n floats.
        keep(c, 4u << order);
        st.push_back(real_inverse(c, c, spec, nullptr));
        keep(c, 4u << order);
        st.push_back(real_free(spec));
    }
    // FIR filtering: a long single-rate state through the direct form and
    // overlap-save, a short one, and a resampler by 3/2.
    auto fir_create = resolve<Status(ZEL32_CALL*)(FirState**, const float*, int, int, int, int, int, const float*)>(lib, "i049");
    auto fir_filter = resolve<Status(ZEL32_CALL*)(const float*, float*, int, FirState*)>(lib, "i050");
    auto fir_free = resolve<Status(ZEL32_CALL*)(FirState*)>(lib, "i048");
    const struct {
        // The count is in steps of up outputs: the last row gives 200 * 3 = 600 floats, which at a
        // rate of 3/2 answer to 400 inputs.
        int taps, up, down, count;
    } filters[] = {{100, 1, 1, 300}, {100, 1, 1, 1024}, {33, 1, 1, 777}, {48, 3, 2, 200}};
    for (const auto& f : filters) {
        FirState* state = nullptr;
        // The phase is the highest below down: 0 for the single-rate rows, 1 for the resampler.
        // Unlike the transforms, creation must succeed here, so its status is recorded.
        st.push_back(fir_create(&state, b, f.taps, f.up, 0, f.down, f.down - 1, a + 7));
        st.push_back(fir_filter(a + 1, c, f.count, state));
        keep(c, size_t(f.count) * size_t(f.up) * 4);
        // A second call on the same state, with source and destination shifted, also compares what
        // the first call left in the state.
        st.push_back(fir_filter(a + 3, c + 1, f.count, state));
        keep(c + 1, size_t(f.count) * size_t(f.up) * 4);
        st.push_back(fir_free(state));
    }
    release(a);
    release(b);
    release(c);
}

// The run at offset 0 sets the reference and must succeed throughout; the others need only match
// it, which then implies success as well.
TEST(HostLoad, ExportsWorkOnAFourByteAlignedStack) {
    ASSERT_TRUE(library().loaded());
    StackRun reference{&library(), {}, {}};
    call_with_stack_offset(&run_exports, &reference, 0);
    for (Status s : reference.statuses) EXPECT_EQ(s, STATUS_OK);
    // With 0, these are all the 4-byte residues modulo 16, the alignment that SSE spills need.
    for (unsigned offset : {4u, 8u, 12u}) {
        StackRun run{&library(), {}, {}};
        call_with_stack_offset(&run_exports, &run, offset);
        EXPECT_EQ(run.statuses, reference.statuses) << "offset " << offset;
        // A plain truth test, because EXPECT_EQ would try to print the byte vectors on a mismatch.
        EXPECT_TRUE(run.out == reference.out) << "offset " << offset;
    }
}
#endif

}  // namespace
