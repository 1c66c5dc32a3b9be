/*
 * Checks the table that maps a routine and a processor path to an implementation, and the exported
 * stubs that call through it. A stub takes g_processor_path as the column of its routine's row, so
 * the tests write that global, call a stub and compare with a direct call or a known result. They
 * must put the saved path back, since the whole program shares it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "frame/cpu.h"
#include "support/paths.h"

// The stubs, as the library's callers see them.
extern "C" {
// Turns each export line into a declaration, using only the return type, name and parameters. The
// header is included again below with another definition of the macro, so it must not guard
// against repeated inclusion.
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) ret ZEL32_CALL name params;
#include "zel32_exports.h"
#undef ZEL32_EXPORT
}

namespace zel32 {
namespace {

// Reads the table as one flat run of pointers, which holds only while DispatchTable contains
// nothing but rows of kPathCount function pointers.
TEST(DispatchTable, EveryRowHasSixImplementations) {
    const auto* row = reinterpret_cast<void* const*>(&g_dispatch_table);
    const size_t slots = sizeof(DispatchTable) / sizeof(void*);
    ASSERT_EQ(slots % kPathCount, 0u);
    for (size_t i = 0; i < slots; ++i) EXPECT_NE(row[i], nullptr) << "row " << i / kPathCount;
}

TEST(DispatchTable, RowsFollowTheOrdinals) {
    const int ordinals[] = {
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) ordinal,
#include "zel32_exports.h"
#undef ZEL32_EXPORT
    };
    // Strictly rising order also rules out duplicates, but gaps are allowed.
    for (size_t i = 1; i < sizeof ordinals / sizeof ordinals[0]; ++i) EXPECT_LT(ordinals[i - 1], ordinals[i]);
    EXPECT_EQ(ordinals[0], 1);
}

// The generic path rounds the exact x87 sum of a complex product once, the
// SIMD paths round each product first: an input where the two differ tells
// which implementation a stub reached.
TEST(DispatchStubs, EachCallReadsTheCurrentPath) {
    const int32_t saved = g_processor_path;
    for (int path : test::available_paths()) {
        if (path == PATH_GENERIC) continue;
        // Both columns hold the same function, so no input could tell them apart.
        if (g_dispatch_table.scale_complex_inplace[path] == g_dispatch_table.scale_complex_inplace[PATH_GENERIC])
            continue;
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        bool told_apart = false;
        for (int attempt = 0; attempt < 100000 && !told_apart; ++attempt) {
            const ComplexFloat x{d(rng), d(rng)};
            const float r = d(rng), i = d(rng);
            ComplexFloat via_generic = x, via_path = x;
            g_dispatch_table.scale_complex_inplace[PATH_GENERIC](r, i, &via_generic, 1);
            g_dispatch_table.scale_complex_inplace[path](r, i, &via_path, 1);
            if (std::memcmp(&via_generic, &via_path, sizeof x) == 0) continue;
            told_apart = true;
            // Switching away and back catches a stub that keeps the path from its first call.
            for (int chosen : {path, int(PATH_GENERIC), path}) {
                g_processor_path = chosen;
                ComplexFloat y = x;
                EXPECT_EQ(i019(r, i, &y, 1), STATUS_OK);
                g_processor_path = saved;
                const ComplexFloat& want = chosen == PATH_GENERIC ? via_generic : via_path;
                EXPECT_EQ(std::memcmp(&y, &want, sizeof y), 0) << "path " << chosen;
            }
        }
        // Without this, a path for which no telling input turned up would pass untested.
        EXPECT_TRUE(told_apart) << "no input tells path " << path << " from the generic path";
    }
    g_processor_path = saved;
}

TEST(DispatchStubs, ForwardArgumentsAndResultsUnchanged) {
    const int32_t saved = g_processor_path;
    for (int path : test::available_paths()) {
        g_processor_path = path;
        unsigned char src[40], dst[40] = {};
        // The 40 values are distinct and nonzero even after wrapping (39 * 7 + 1 = 274 becomes
        // 18), so a skipped or misplaced byte shows against the zeroed dst.
        for (int i = 0; i < 40; ++i) src[i] = static_cast<unsigned char>(i * 7 + 1);
        EXPECT_EQ(i003(src, dst, 40), STATUS_OK);
        EXPECT_EQ(std::memcmp(src, dst, 40), 0);
        EXPECT_EQ(i003(nullptr, dst, 40), STATUS_NULL_POINTER);
        EXPECT_EQ(i003(src, dst, 0), STATUS_BAD_SIZE);
        double v[3] = {1.5, -2.0, 4.0};
        EXPECT_EQ(i020(2.0, v, 3), STATUS_OK);  // a 64-bit argument passes whole
        EXPECT_EQ(v[0], 3.0);
        EXPECT_EQ(v[2], 8.0);
        void* block = i001(100);
        EXPECT_NE(block, nullptr);
        i002(block);
    }
    g_processor_path = saved;
}

}  // namespace
}  // namespace zel32
