/*
 * Exercises the aligned allocator through the per-path function table and through the direct
 * routines, with the heap calls observed from outside. The fixture builds its hooks afresh for
 * each test, and the shared log then shows call counts, the last requested size and the last freed
 * pointer. Setting fail in that log makes the heap refuse, which is how the error and huge-size
 * cases run without real memory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "frame/memory.h"
#include "support/alloc_log.h"
#include "support/paths.h"

namespace zel32 {
namespace {

test::AllocLog& g_log = test::alloc_log();

// Every test sees the library's heap calls, from a fresh log.
class AlignedMemory : public testing::Test {
protected:
    test::LoggedAllocations hooks_;
};

// Takes a non-null aligned block: the word just before it holds the pointer the heap returned.
void* raw_below(void* block) {
    void* raw;
    std::memcpy(&raw, static_cast<char*>(block) - sizeof(void*), sizeof raw);
    return raw;
}

TEST_F(AlignedMemory, NonPositiveSizesGiveNullWithoutAllocating) {
    test::for_each_path([](int path) {
        for (int size : {0, -5, INT_MIN}) {
            EXPECT_EQ(test::table().malloc_aligned[path](size), nullptr);
            EXPECT_EQ(alloc_aligned_block(size), nullptr);
        }
    });
    EXPECT_EQ(g_log.malloc_calls, 0);
}

TEST_F(AlignedMemory, BlocksAreAlignedWithTheRawPointerBelow) {
    for (int size : {1, 2, 31, 32, 33, 100, 4096, 65537}) {
        void* block = test::table().malloc_aligned[PATH_GENERIC](size);
        ASSERT_NE(block, nullptr);
        const uintptr_t b = reinterpret_cast<uintptr_t>(block);
        EXPECT_EQ(b % 32, 0u);
        const uintptr_t raw = reinterpret_cast<uintptr_t>(raw_below(block));
        // With 4-byte pointers the slack is 36, so the raw pointer lies 4 to 35 bytes below: the
        // stored word plus at most 31 bytes of rounding up to 32.
        EXPECT_GE(raw, b - (kAlignedSlack - 1));
        EXPECT_LE(raw, b - sizeof(void*));
        EXPECT_EQ(g_log.last_size, size_t(size) + kAlignedSlack);
        // The whole requested size lies inside the raw allocation.
        EXPECT_LE(b + size, raw + g_log.last_size);
        std::memset(block, 0xA5, size);
        test::table().free_aligned[PATH_GENERIC](block);
        EXPECT_EQ(g_log.last_freed, reinterpret_cast<void*>(raw));
    }
    if (sizeof(void*) == 4) {
        EXPECT_EQ(kAlignedSlack, 36u);
    }
}

// INT_MAX + 36 is 2147483683, past the int range, so the slack must be added in size_t.
TEST_F(AlignedMemory, SizesNearTheTopOfTheIntRangeDoNotWrap) {
    g_log.fail = true;  // the allocator decides; the request must be exact
    EXPECT_EQ(alloc_aligned_block(INT_MAX), nullptr);
    EXPECT_EQ(g_log.last_size, size_t(INT_MAX) + kAlignedSlack);
    EXPECT_EQ(alloc_aligned_block(INT_MAX - 20), nullptr);
    EXPECT_EQ(g_log.last_size, size_t(INT_MAX - 20) + kAlignedSlack);
}

TEST_F(AlignedMemory, FailingAllocatorGivesNull) {
    g_log.fail = true;
    EXPECT_EQ(test::table().malloc_aligned[PATH_GENERIC](64), nullptr);
    EXPECT_EQ(g_log.malloc_calls, 1);
}

TEST_F(AlignedMemory, FreeingNullDoesNothing) {
    test::for_each_path([](int path) { test::table().free_aligned[path](nullptr); });
    free_aligned_block(nullptr);
    EXPECT_EQ(g_log.free_calls, 0);
}

// Lets the other tests use the PATH_GENERIC entry alone.
TEST_F(AlignedMemory, OneImplementationServesEveryPath) {
    for (int path = 0; path < kPathCount; ++path) {
        EXPECT_EQ(test::table().malloc_aligned[path], test::table().malloc_aligned[0]);
        EXPECT_EQ(test::table().free_aligned[path], test::table().free_aligned[0]);
    }
}

}  // namespace
}  // namespace zel32
