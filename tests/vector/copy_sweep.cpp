// Element counts whose byte count does not fit in 32 signed bits (2 GiB of
// copying per case, so it runs with the long sweeps): the entries form the
// byte count in pointer-sized arithmetic, so on a 64-bit host such a copy
// covers all of its elements instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/guarded.h"
#include "support/paths.h"
#include "vector/copy_fill/copy.h"

#if defined(__x86_64__) && defined(__linux__)
#define ZEL32_WIDE_COUNTS 1
#endif

namespace zel32 {
namespace {

#ifdef ZEL32_WIDE_COUNTS

constexpr size_t kPage = 4096;
constexpr size_t kBytes = size_t(1) << 31;  // 2^29 floats or 2^28 complex elements

// kBytes between guard pages. Pages never written read as zero without
// taking memory, so the source costs only the pages the test fills.
class Region : public test::GuardedBuffer {
public:
    Region() : GuardedBuffer(kBytes, std::nothrow) {}
    unsigned char* data() const { return valid() ? start_aligned() : nullptr; }
};

void fill(unsigned char* p, size_t n, unsigned seed) {
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>((i * 131 + seed) ^ (i >> 7));
}

TEST(CopyCounts, ByteCountsBeyondInt32AreCopiedWhole) {
    Region src, dst;
    if (src.data() == nullptr || dst.data() == nullptr) GTEST_SKIP() << "no 2 GiB of address space";
    // Data at both ends of the source; the middle reads as zero.
    fill(src.data(), kPage, 1);
    fill(src.data() + kBytes - kPage, kPage, 2);
    // Pages of the destination checked after each copy: the ends and one
    // page every 256 MiB, primed with a pattern the copy must overwrite.
    std::vector<size_t> probes;
    for (size_t at = 0; at < kBytes; at += size_t(256) << 20) probes.push_back(at);
    probes.push_back(kBytes - kPage);
    std::vector<unsigned char> zero(kPage, 0);

    test::for_each_path([&](int path) {
        struct Row {
            const char* name;
            size_t element;
        };
        for (const Row& r : {Row{"copy_floats", 4}, Row{"copy_complex", 8}}) {
            const int count = int(kBytes / r.element);
            for (size_t at : probes) fill(dst.data() + at, kPage, 3);
            Status st;
            if (r.element == 4) {
                st = test::table().copy_floats[path](reinterpret_cast<const float*>(src.data()),
                                                     reinterpret_cast<float*>(dst.data()), count);
            } else {
                st = test::table().copy_complex[path](reinterpret_cast<const ComplexFloat*>(src.data()),
                                                      reinterpret_cast<ComplexFloat*>(dst.data()), count);
            }
            ASSERT_EQ(st, STATUS_OK) << r.name;
            for (size_t at : probes) {
                const unsigned char* want = (at == 0 || at == kBytes - kPage) ? src.data() + at : zero.data();
                ASSERT_EQ(std::memcmp(dst.data() + at, want, kPage), 0) << r.name << " page at " << at;
            }
        }
    });
}

#else

TEST(CopyCounts, ByteCountsBeyondInt32AreCopiedWhole) {
    GTEST_SKIP() << "needs a 64-bit address space: a 32-bit process cannot hold two 2 GiB buffers";
}

#endif

}  // namespace
}  // namespace zel32
