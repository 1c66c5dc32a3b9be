// copy_bytes on each path against the C library's memcpy, over the same
// buffers. The destination sits 8 bytes further on than the source, so in
// the offset placement a dst head leaves the source 8 bytes off a 16-byte
// boundary; in the aligned placement both start on a page.
#include <cstring>

#include "harness.h"
#include "vector/copy_fill/copy.h"

namespace zel32::bench {
namespace {

void compare_copy(benchmark::State& state, int path, size_t bytes, Placement placement) {
    Buffer src(bytes, placement);
    Buffer dst(bytes, placement, placement == Placement::aligned ? 0 : 8);
    for (size_t i = 0; i < bytes; ++i) src.as()[i] = static_cast<unsigned char>(i * 7);
    const auto copy_bytes = test::table().copy_bytes[path];
    const int len = static_cast<int>(bytes);
    compare(
        state, bytes,
        [&] {
            copy_bytes(src.as(), dst.as(), len);
            benchmark::DoNotOptimize(dst.as());
        },
        [&] {
            std::memcpy(dst.as(), src.as(), bytes);
            benchmark::DoNotOptimize(dst.as());
        });
}

const bool registered = [] {
    register_comparisons("copy_bytes", byte_sizes(), compare_copy);
    return true;
}();

}  // namespace
}  // namespace zel32::bench
