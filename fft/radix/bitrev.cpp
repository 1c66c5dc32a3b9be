// Bit-reversal permutations of the generic path.
//
// With H = N/2, an index x = h H + 2k + e (h, e in {0, 1}, k < N/4) goes to
// e H + 2 rev(k) + h, so one pair-list entry 4k moves the four elements
// 2k, 2k + 1, H + 2k, H + 2k + 1, and a pair of entries eight.
#include "fft/radix/bitrev.h"

#include <cstring>

namespace zel32 {
namespace generic {

namespace {

// An element as its two 32-bit words, never as floats.
struct Element {
    uint32_t words[2];
};

inline Element get(const ComplexFloat* p) {
    Element e;
    std::memcpy(&e, p, sizeof e);
    return e;
}
inline void put(ComplexFloat* p, Element e) { std::memcpy(p, &e, sizeof e); }

inline void swap_elements(ComplexFloat* data, int a, int b) {
    const Element t = get(data + a);
    put(data + a, get(data + b));
    put(data + b, t);
}

}  // namespace

void bitrev_complex_inplace(ComplexFloat* data, int points, const int32_t* table) {
    if (points < 4) return;  // the identity
    const int h = points / 2;
    const int32_t* entry = table;
    for (; entry[0] > 0; entry += 2) {
        const int a = entry[0] / 2, b = entry[1] / 2;
        swap_elements(data, a, b);
        swap_elements(data, a + 1, h + b);
        swap_elements(data, h + a, b + 1);
        swap_elements(data, h + a + 1, h + b + 1);
    }
    // The 0 that ends the pairs stands for k = 0, the first self-reversed
    // class; the table's final 0 ends the walk. A self-reversed class only
    // exchanges its two middle elements.
    for (int a = 0;; a = *entry / 2) {
        swap_elements(data, a + 1, h + a);
        if (*++entry <= 0) break;
    }
}

void bitrev_complex_copy(const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* table) {
    if (points < 8) {
        put(dst, get(src));
        put(dst + points - 1, get(src + points - 1));
        if (points > 2) {
            put(dst + 1, get(src + 2));
            put(dst + 2, get(src + 1));
        }
        return;
    }
    const int h = points / 2;
    const int32_t* entry = table;
    for (; entry[0] > 0; entry += 2) {
        const int a = entry[0] / 2, b = entry[1] / 2;
        put(dst + b, get(src + a));
        put(dst + b + 1, get(src + h + a));
        put(dst + a, get(src + b));
        put(dst + a + 1, get(src + h + b));
        put(dst + h + b, get(src + a + 1));
        put(dst + h + b + 1, get(src + h + a + 1));
        put(dst + h + a, get(src + b + 1));
        put(dst + h + a + 1, get(src + h + b + 1));
    }
    for (int a = 0;; a = *entry / 2) {
        put(dst + a, get(src + a));
        put(dst + a + 1, get(src + h + a));
        put(dst + h + a, get(src + a + 1));
        put(dst + h + a + 1, get(src + h + a + 1));
        if (*++entry <= 0) break;
    }
}

}  // namespace generic
}  // namespace zel32
