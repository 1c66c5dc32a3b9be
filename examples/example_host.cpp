// Loads zel32 at run time, as a host program does, and calls a few exports.
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "zel32.h"

#if defined(_WIN32)
static void* open_library() { return LoadLibraryA(ZEL32_LIBRARY_FILE); }
static void* symbol(void* lib, const char* name) {
    // GetProcAddress returns a function pointer type, so it takes a cast to fit the void* that
    // both platforms' versions of this helper return.
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(lib), name));
}
#else
#include <dlfcn.h>
// The "./" makes dlopen look in the current working directory instead of its library search path;
// RTLD_NOW resolves undefined symbols here, so a missing one gives null at load and not a crash at
// a later call.
static void* open_library() { return dlopen("./" ZEL32_LIBRARY_FILE, RTLD_NOW); }
static void* symbol(void* lib, const char* name) { return dlsym(lib, name); }
#endif

int main() {
    void* lib = open_library();
    if (lib == nullptr) {
        std::printf("cannot load %s\n", ZEL32_LIBRARY_FILE);
        return 1;
    }
    // Lookup is by name alone, so these casts are the only statement of each signature and must
    // match the export, calling convention included.
    auto alloc = reinterpret_cast<void*(ZEL32_CALL*)(int)>(symbol(lib, "i001"));
    auto release = reinterpret_cast<void(ZEL32_CALL*)(void*)>(symbol(lib, "i002"));
    auto copy_floats = reinterpret_cast<Status(ZEL32_CALL*)(const float*, float*, int)>(symbol(lib, "i004"));
    auto scale = reinterpret_cast<Status(ZEL32_CALL*)(float, float*, int)>(symbol(lib, "i018"));

    // The path is not exported; its effect is. Report what the processor offers.
    const char* names[] = {"generic", "SSE2", "SSE3", "SSSE3", "SSE4.1"};
    int path = 0;
#if defined(__GNUC__)
    __builtin_cpu_init();
    // Tests run from lowest to highest and the last hit wins: with SSE4.1 present, path ends at 4.
    // It indexes names, so both must grow together.
    if (__builtin_cpu_supports("sse2")) path = 1;
    if (__builtin_cpu_supports("sse3")) path = 2;
    if (__builtin_cpu_supports("ssse3")) path = 3;
    if (__builtin_cpu_supports("sse4.1")) path = 4;
#endif
    std::printf("zel32 loaded: processor path %d (%s)\n", path, names[path]);

    const int n = 8;
    float* a = static_cast<float*>(alloc(n * sizeof(float)));
    float* b = static_cast<float*>(alloc(n * sizeof(float)));
    for (int i = 0; i < n; ++i) a[i] = static_cast<float>(i + 1);
    Status s1 = copy_floats(a, b, n);
    // Works on the copy in b, so 1..8 becomes 0.25..2 while a keeps its values.
    Status s2 = scale(0.25f, b, n);
    std::printf("copy_floats -> %d, scale_floats_inplace(0.25) -> %d:", s1, s2);
    for (int i = 0; i < n; ++i) std::printf(" %g", b[i]);
    std::printf("\n");
    // This status is only printed; the exit code depends on s1 and s2.
    std::printf("copy_floats(NULL, ...) -> %d (STATUS_NULL_POINTER is %d)\n", copy_floats(nullptr, b, n),
                STATUS_NULL_POINTER);
    release(a);
    release(b);
    return (s1 == STATUS_OK && s2 == STATUS_OK) ? 0 : 1;
}
