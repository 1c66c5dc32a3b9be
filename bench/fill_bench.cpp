// set_bytes on each path against the C library's memset, 64 B to 64 MiB,
// into one buffer that both write, aligned and offset.
#include <cstring>

#include "harness.h"

namespace zel32::bench {
namespace {

void set_bytes_vs_memset(benchmark::State& state, int path, size_t bytes, Placement placement) {
    Buffer dst(bytes, placement);
    unsigned char* d = dst.as();
    const auto set_bytes = test::table().set_bytes[path];
    compare(
        state, bytes,
        [=] {
            set_bytes(0x5A, d, static_cast<int>(bytes));
            benchmark::DoNotOptimize(d);
        },
        [=] {
            std::memset(d, 0x5A, bytes);
            benchmark::DoNotOptimize(d);
        });
}

const bool registered = [] {
    register_comparisons("set_bytes", byte_sizes(), set_bytes_vs_memset);
    return true;
}();

}  // namespace
}  // namespace zel32::bench
