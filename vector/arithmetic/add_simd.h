// add_floats and add_constant_inplace of paths 1 and 2, included inside the
// path's namespace after float_loops_simd.h. The path sets
//   kAddFloatsStreamBlocks: above this many aligned 8-float blocks the sum is
//     stored with non-temporal stores, keeping three arrays that outgrow the
//     cache from evicting everything else;
//   kAddConstantPrefetchFloats: above this many block floats each block
//     prefetches the next one as non-temporal data.

// dst[i] := a[i] + b[i]; one block loop per combination of the sources'
// 16-byte alignment, so aligned data use aligned loads.
void add_floats_kernel(const float* a, const float* b, float* dst, int count) {
    const AddOp op{};
    float_shape(
        dst, count, [&](size_t from, size_t to) { singles(FloatSource<false>{a}, FloatSource<false>{b}, op, dst, from, to); },
        [&](bool dst_aligned, size_t from, size_t to) ZEL32_INLINE_LOOP {
            const auto run = [&](auto store, auto x, auto y) ZEL32_INLINE_LOOP {
                blocks<decltype(store)::value>(x, y, op, dst, from, to, no_prefetch);
            };
            const auto by_sources = [&](auto store) ZEL32_INLINE_LOOP {
                const bool a16 = aligned16(a + from), b16 = aligned16(b + from);
                if (a16 && b16) {
                    run(store, FloatSource<true>{a}, FloatSource<true>{b});
                } else if (a16) {
                    run(store, FloatSource<true>{a}, FloatSource<false>{b});
                } else if (b16) {
                    run(store, FloatSource<false>{a}, FloatSource<true>{b});
                } else {
                    run(store, FloatSource<false>{a}, FloatSource<false>{b});
                }
            };
            if (!dst_aligned) {
                by_sources(std::integral_constant<Store, Store::unaligned>{});
            } else if ((to - from) / 8 > kAddFloatsStreamBlocks) {
                by_sources(std::integral_constant<Store, Store::streaming>{});
            } else {
                by_sources(std::integral_constant<Store, Store::aligned>{});
            }
        });
}

// srcdst[i] := srcdst[i] + value. Above the threshold the next block is
// prefetched as non-temporal data; the stores stay ordinary, since the
// vector is read back anyway.
void add_constant_kernel(float value, float* srcdst, int count) {
    const AddOp op{};
    const ConstantSource c{value};
    float_shape(
        srcdst, count, [&](size_t from, size_t to) { singles(FloatSource<false>{srcdst}, c, op, srcdst, from, to); },
        [&](bool dst_aligned, size_t from, size_t to) ZEL32_INLINE_LOOP {
            const auto prefetch = [srcdst](size_t i) {
                _mm_prefetch(reinterpret_cast<const char*>(srcdst + i + 8), _MM_HINT_NTA);
            };
            const bool far = to - from > kAddConstantPrefetchFloats;
            if (!dst_aligned) {
                if (far) {
                    blocks<Store::unaligned>(FloatSource<false>{srcdst}, c, op, srcdst, from, to, prefetch);
                } else {
                    blocks<Store::unaligned>(FloatSource<false>{srcdst}, c, op, srcdst, from, to, no_prefetch);
                }
            } else if (far) {
                blocks<Store::aligned>(FloatSource<true>{srcdst}, c, op, srcdst, from, to, prefetch);
            } else {
                blocks<Store::aligned>(FloatSource<true>{srcdst}, c, op, srcdst, from, to, no_prefetch);
            }
        });
}

Status ZEL32_CALL add_floats(const float* a, const float* b, float* dst, int count) {
    if (Status s = check_add_floats_args(a, b, dst, count)) return s;
    add_floats_kernel(a, b, dst, count);
    return STATUS_OK;
}

// Adding zero of either sign leaves the vector bit for bit as it was.
Status ZEL32_CALL add_constant_inplace(float value, float* srcdst, int count) {
    if (Status s = check_vector_args(srcdst, count)) return s;
    if (value == 0.0f) return STATUS_OK;
    add_constant_kernel(value, srcdst, count);
    return STATUS_OK;
}
