// The float and double absolute-value kernels of the SSE2 and SSE3 paths
// (the later paths run the SSE3 ones), included inside the path's namespace
// after vector/elementwise/abs_simd.h: the sign bits cleared with the loop
// of that header.

namespace {

struct ClearSigns {
    __m128i mask;
    __m128i operator()(__m128i v) const { return _mm_and_si128(v, mask); }
};

// All ones shifted right by one per lane, made in a register: the barrier
// keeps the compiler from turning it into a constant load.
inline __m128i ones() {
    __m128i v = _mm_set1_epi32(-1);
    __asm__("" : "+x"(v));
    return v;
}

}  // namespace

void abs_floats_kernel(const float* src, float* dst, int count) {
    const ClearSigns op{_mm_srli_epi32(ones(), 1)};
    const unsigned char* s = bytes_of(src);
    unsigned char* d = bytes_of(dst);
    if (size_t len = head(s, d, size_t(count) * 4, 4, op)) blocks_and_tail<4, false>(s, d, len, op);
}

void abs_doubles_kernel(const double* src, double* dst, int count) {
    const ClearSigns op{_mm_srli_epi64(ones(), 1)};
    const unsigned char* s = bytes_of(src);
    unsigned char* d = bytes_of(dst);
    size_t len = size_t(count) * 8;
    if (address(d) & 8) apply8(s, d, op), s += 8, d += 8, len -= 8;
    blocks_and_tail<4, false>(s, d, len, op);
}
