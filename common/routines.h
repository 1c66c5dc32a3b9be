// Declaring an operation's routines once for every path, and forwarding a
// path to another path's implementation.
//
// An operation's header lists its routines once, as a list macro that calls
// X(context, return type, name, (parameters)) for each routine:
//
//   #define ZEL32_SCALE_ENTRIES(X, context)
//       X(context, Status ZEL32_CALL, scale_floats_inplace, (float value, float* srcdst, int count))
//       X(context, ...)  (one line a routine, each ending in a backslash but the last)
//
// then declares the list in the namespaces of the paths that implement it
// and forwards the others:
//
//   ZEL32_DECLARE_ROUTINES(ZEL32_SCALE_ENTRIES, generic, sse2, sse3, ssse3)
//   ZEL32_FORWARD_ROUTINES(ZEL32_SCALE_ENTRIES, ssse3, sse41, avx)
//
// A forwarded path runs the other path's code (a using-declaration), so the
// dispatch table can always name <path>::<routine>. A slot that needs its
// own object instead (the fill kernels of the AVX slot, built from the same
// body under another namespace) is declared with ZEL32_DECLARE_ROUTINES like
// any implemented path; its header says why.
//
// Use inside namespace zel32.
#pragma once

#define ZEL32_ROUTINE_DECLARE_ONE(context, ret, name, params) ret name params;
#define ZEL32_ROUTINE_USE_ONE(from, ret, name, params) using from::name;

#define ZEL32_ROUTINES_IN(list, path) \
    namespace path {                  \
    list(ZEL32_ROUTINE_DECLARE_ONE, path)  \
    }
#define ZEL32_ROUTINES_USE(list, from, path) \
    namespace path {                         \
    list(ZEL32_ROUTINE_USE_ONE, from)        \
    }

// One to six namespaces: m(list, a, path) for each path.
#define ZEL32_ROUTINES_PICK(_1, _2, _3, _4, _5, _6, name, ...) name
#define ZEL32_ROUTINES_EACH_1(m, list, a, p) m(list, a, p)
#define ZEL32_ROUTINES_EACH_2(m, list, a, p, ...) m(list, a, p) ZEL32_ROUTINES_EACH_1(m, list, a, __VA_ARGS__)
#define ZEL32_ROUTINES_EACH_3(m, list, a, p, ...) m(list, a, p) ZEL32_ROUTINES_EACH_2(m, list, a, __VA_ARGS__)
#define ZEL32_ROUTINES_EACH_4(m, list, a, p, ...) m(list, a, p) ZEL32_ROUTINES_EACH_3(m, list, a, __VA_ARGS__)
#define ZEL32_ROUTINES_EACH_5(m, list, a, p, ...) m(list, a, p) ZEL32_ROUTINES_EACH_4(m, list, a, __VA_ARGS__)
#define ZEL32_ROUTINES_EACH_6(m, list, a, p, ...) m(list, a, p) ZEL32_ROUTINES_EACH_5(m, list, a, __VA_ARGS__)
#define ZEL32_ROUTINES_EACH(m, list, a, ...)                                                             \
    ZEL32_ROUTINES_PICK(__VA_ARGS__, ZEL32_ROUTINES_EACH_6, ZEL32_ROUTINES_EACH_5, ZEL32_ROUTINES_EACH_4, \
                        ZEL32_ROUTINES_EACH_3, ZEL32_ROUTINES_EACH_2, ZEL32_ROUTINES_EACH_1, unused)     \
    (m, list, a, __VA_ARGS__)

#define ZEL32_ROUTINES_DECLARE_PATH(list, unused, path) ZEL32_ROUTINES_IN(list, path)

// Declares every routine of list in each named path namespace.
#define ZEL32_DECLARE_ROUTINES(list, ...) ZEL32_ROUTINES_EACH(ZEL32_ROUTINES_DECLARE_PATH, list, _, __VA_ARGS__)

// Makes each named path namespace run path from's routines of list.
#define ZEL32_FORWARD_ROUTINES(list, from, ...) ZEL32_ROUTINES_EACH(ZEL32_ROUTINES_USE, list, from, __VA_ARGS__)
