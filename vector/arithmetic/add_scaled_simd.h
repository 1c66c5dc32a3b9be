// add_scaled_inplace of paths 1 to 3, included inside the path's namespace
// after float_loops_simd.h. srcdst[i] := fl(fl(src[i] * value) + srcdst[i]).
// The path sets kAddScaledEntryWidth, the block of the entry's own loop (4
// or 8 floats), and ZEL32_ADD_SCALED_KERNEL to 1 where it has a kernel of
// its own (path 2 runs path 1's).

namespace {

// The kernel stores every aligned block non-temporally, at any length, so
// accumulating into a vector leaves the caches to the caller's other data.
// Both vectors are prefetched 64 bytes ahead; a source that is not 16-byte
// aligned is read as two 8-byte halves per vector, which never splits a
// load across cache lines on 8-byte aligned data.
inline void add_scaled_kernel_body(const float* src, float value, float* srcdst, int count) {
    const AddScaledOp op{value};
    const auto prefetch = [src, srcdst](size_t i) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i + 16), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(srcdst + i + 16), _MM_HINT_T0);
    };
    float_shape(
        srcdst, count,
        [&](size_t from, size_t to) { singles(FloatSource<false>{srcdst}, FloatSource<false>{src}, op, srcdst, from, to); },
        [&](bool dst_aligned, size_t from, size_t to) ZEL32_INLINE_LOOP {
            if (!dst_aligned) {
                // Not reached from the entry, which keeps such arrays for its own loops.
                blocks<Store::unaligned>(FloatSource<false>{srcdst}, FloatSource<false>{src}, op, srcdst, from, to,
                                         prefetch);
            } else if (aligned16(src + from)) {
                blocks<Store::streaming>(FloatSource<true>{srcdst}, FloatSource<true>{src}, op, srcdst, from, to,
                                         prefetch);
            } else {
                blocks<Store::streaming>(FloatSource<true>{srcdst}, HalvesSource{src}, op, srcdst, from, to,
                                         prefetch);
            }
        });
}

// The entry hands arrays that are both multiples of 4 bytes to the kernel.
// Others it computes itself with the same formula: element by element in
// index order, each store before the next load, when the arrays overlap or
// srcdst is not 4-byte aligned; else an element-wise head to 16-byte
// alignment of srcdst and blocks of Width floats.
template <size_t Width>
inline Status add_scaled_entry(void (*kernel)(const float*, float, float*, int), const float* src, float value,
                               float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    const uintptr_t sa = reinterpret_cast<uintptr_t>(src), da = reinterpret_cast<uintptr_t>(srcdst);
    if (((sa | da) & 3) == 0) {
        kernel(src, value, srcdst, count);
        return STATUS_OK;
    }
    const AddScaledOp op{value};
    const FloatSource<false> x{srcdst};
    const FloatSource<false> y{src};
    const size_t n = size_t(count);
    const uintptr_t distance = sa > da ? sa - da : da - sa;
    const size_t head = ((16 - (da & 15)) & 15) / 4;
    if (distance < n * sizeof(float)) {
        ordered_singles(x, y, op, srcdst, 0, n);
        return STATUS_OK;
    }
    if (n <= 6 || (da & 3) != 0 || n < head + Width) {
        singles(x, y, op, srcdst, 0, n);
        return STATUS_OK;
    }
    // srcdst is 4-byte aligned here, so src is not and is never 16-byte aligned.
    const size_t end = n - (n - head) % Width;
    singles(x, y, op, srcdst, 0, head);
    blocks<Store::aligned, Width>(FloatSource<true>{srcdst}, y, op, srcdst, head, end, no_prefetch);
    singles(x, y, op, srcdst, end, n);
    return STATUS_OK;
}

}  // namespace

#if ZEL32_ADD_SCALED_KERNEL
void add_scaled_kernel(const float* src, float value, float* srcdst, int count) {
    add_scaled_kernel_body(src, value, srcdst, count);
}
#endif

Status ZEL32_CALL add_scaled_inplace(const float* src, float value, float* srcdst, int count) {
    return add_scaled_entry<kAddScaledEntryWidth>(add_scaled_kernel, src, value, srcdst, count);
}
