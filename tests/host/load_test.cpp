// Loads the shipped library at run time and calls it only through the names
// and ordinals it exports.
#include <gtest/gtest.h>

#include <cstdint>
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

const ExportName kExports[] = {
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) {ordinal, #name},
#include "zel32_exports.h"
#undef ZEL32_EXPORT
};

class Library {
public:
    Library() {
#if defined(_WIN32)
        handle_ = LoadLibraryA(ZEL32_LIBRARY_FILE);
#else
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
    void* by_ordinal(int ordinal) const {
        return reinterpret_cast<void*>(
            GetProcAddress(static_cast<HMODULE>(handle_), MAKEINTRESOURCEA(static_cast<WORD>(ordinal))));
    }
#endif
    template <typename Fn>
    Fn get(const char* name) const {
        return reinterpret_cast<Fn>(by_name(name));
    }

private:
    void* handle_ = nullptr;
};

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
    EXPECT_EQ(copy(nullptr, b, 0), STATUS_NULL_POINTER);
    float* f = static_cast<float*>(a);
    for (int i = 0; i < 1024; ++i) f[i] = static_cast<float>(i);
    EXPECT_EQ(scale(0.5f, f, 1024), STATUS_OK);
    EXPECT_EQ(f[1023], 511.5f);
    release(a);
    release(b);
    release(nullptr);
}

#if defined(__i386__)
extern "C" void call_with_stack_offset(void (*fn)(void*), void* arg, unsigned offset);

struct StackCase {
    const Library* lib;
    bool ok;
};

// Exercises the vector kernels on buffers large enough for their SIMD loops;
// a kernel that spilled to an unrealigned frame would fault here.
void run_exports(void* arg) {
    StackCase& c = *static_cast<StackCase*>(arg);
    auto alloc = c.lib->get<void*(ZEL32_CALL*)(int)>("i001");
    auto release = c.lib->get<void(ZEL32_CALL*)(void*)>("i002");
    auto copy = c.lib->get<Status(ZEL32_CALL*)(const void*, void*, int)>("i003");
    auto fill = c.lib->get<Status(ZEL32_CALL*)(int, void*, int)>("i006");
    auto scale = c.lib->get<Status(ZEL32_CALL*)(float, float*, int)>("i018");
    auto scale_c = c.lib->get<Status(ZEL32_CALL*)(float, float, ComplexFloat*, int)>("i019");
    auto scale_d = c.lib->get<Status(ZEL32_CALL*)(double, double*, int)>("i020");
    const int n = 1 << 16;
    char* a = static_cast<char*>(alloc(n * 8 + 64));
    char* b = static_cast<char*>(alloc(n * 8 + 64));
    bool ok = a && b;
    ok = ok && fill(3, a, n * 8 + 64) == STATUS_OK;
    ok = ok && copy(a + 1, b + 3, n * 8) == STATUS_OK;
    ok = ok && scale(2.0f, reinterpret_cast<float*>(b), n) == STATUS_OK;
    ok = ok && scale_c(1.0f, 2.0f, reinterpret_cast<ComplexFloat*>(b), n / 2) == STATUS_OK;
    ok = ok && scale_d(3.0, reinterpret_cast<double*>(b), n / 2) == STATUS_OK;
    release(a);
    release(b);
    c.ok = ok;
}

TEST(HostLoad, ExportsWorkOnAFourByteAlignedStack) {
    ASSERT_TRUE(library().loaded());
    for (unsigned offset : {0u, 4u, 8u, 12u}) {
        StackCase c{&library(), false};
        call_with_stack_offset(&run_exports, &c, offset);
        EXPECT_TRUE(c.ok) << "offset " << offset;
    }
}
#endif

}  // namespace
