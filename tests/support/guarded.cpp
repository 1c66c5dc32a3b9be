/*
 * Places test data between inaccessible pages or inside a painted background, then looks for bytes
 * that changed outside the permitted range. GuardedBuffer maps the pages, GuardedSlot positions a
 * range in one and repaints around it on each placement, and Area does the same job on plain heap
 * memory with a canary. Both checks end in the free function first_change_outside, so a placement
 * must come before the check that reads its bounds.
 */
#include "support/guarded.h"

#include <algorithm>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zel32::test {

namespace {
size_t page_size() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}
}  // namespace

bool GuardedBuffer::map(size_t size) {
    size_ = size;
    const size_t page = page_size();
    // Rounds up to whole pages: with 4096-byte pages, size 5000 gives a body of 8192 and a mapping
    // of 16384.
    const size_t body = (size + page - 1) / page * page;
    mapped_ = body + 2 * page;
#if defined(_WIN32)
    // The whole mapping starts inaccessible and just the body is opened, which leaves the first
    // and last page as guards.
    void* p = VirtualAlloc(nullptr, mapped_, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    if (p == nullptr) return false;
    DWORD old;
    if (!VirtualProtect(static_cast<unsigned char*>(p) + page, body, PAGE_READWRITE, &old)) {
        VirtualFree(p, 0, MEM_RELEASE);
        return false;
    }
#else
    // No reservation: untouched pages read as zero and cost nothing.
    void* p = mmap(nullptr, mapped_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    if (mprotect(static_cast<unsigned char*>(p) + page, body, PROT_READ | PROT_WRITE) != 0) {
        munmap(p, mapped_);
        return false;
    }
#endif
    // Set only once both system calls have succeeded, so a null base_ marks a failed mapping for
    // valid() and the destructor.
    base_ = static_cast<unsigned char*>(p);
    data_begin_ = base_ + page;
    data_end_ = base_ + page + body;
    return true;
}

GuardedBuffer::GuardedBuffer(size_t size) {
    if (!map(size)) std::abort();
}

GuardedBuffer::GuardedBuffer(size_t size, std::nothrow_t) { map(size); }

GuardedBuffer::~GuardedBuffer() {
    if (base_ == nullptr) return;
#if defined(_WIN32)
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, mapped_);
#endif
}

const unsigned char* first_change_outside(const unsigned char* lo, const unsigned char* hi, const unsigned char* start,
                                          size_t len, const unsigned char* background, unsigned char paint) {
    const auto first_in = [&](const unsigned char* from, const unsigned char* to) -> const unsigned char* {
        if (from >= to) return nullptr;
        if (background == nullptr) {
            const unsigned char* p = std::find_if(from, to, [&](unsigned char c) { return c != paint; });
            return p == to ? nullptr : p;
        }
        // background belongs to lo, not to from, so the second stretch needs this shift to compare
        // against its own bytes.
        const unsigned char* want = background + (from - lo);
        if (std::memcmp(from, want, size_t(to - from)) == 0) return nullptr;
        return std::mismatch(from, to, want).first;
    };
    // A range that overhangs [lo, hi) is cut to it. With lo 100, hi 200, start 90 and len 30, the
    // range becomes [100, 120) and only [120, 200) is searched.
    const unsigned char* range_begin = std::clamp(start, lo, hi);
    const unsigned char* range_end = std::clamp(start + len, range_begin, hi);
    if (const unsigned char* p = first_in(lo, range_begin)) return p;
    return first_in(range_end, hi);
}

// The background's size comes from buffer_, so buffer_ has to stay declared before background_. It
// covers the whole page-rounded body, not just capacity.
GuardedSlot::GuardedSlot(size_t capacity, unsigned char paint, size_t margin)
    : buffer_(capacity), background_(size_t(buffer_.upper() - buffer_.lower()), paint), margin_(margin) {}

GuardedSlot::GuardedSlot(size_t capacity, Pattern pattern, size_t margin)
    : buffer_(capacity), background_(size_t(buffer_.upper() - buffer_.lower())), margin_(margin) {
    fill_pattern(background_.data(), background_.size(), pattern.seed);
}

unsigned char* GuardedSlot::place_at(unsigned char* start, size_t bytes) {
    unsigned char* const lo = buffer_.lower();
    unsigned char* const hi = buffer_.upper();
    start_ = start;
    bytes_ = bytes;
    // Comparing distances avoids forming a pointer outside the buffer; kWholeBuffer exceeds any
    // distance and so selects lo and hi.
    paint_begin_ = size_t(start - lo) < margin_ ? lo : start - margin_;
    paint_end_ = size_t(hi - (start + bytes)) < margin_ ? hi : start + bytes + margin_;
    std::memcpy(paint_begin_, &background_[size_t(paint_begin_ - lo)], size_t(paint_end_ - paint_begin_));
    return start;
}

unsigned char* GuardedSlot::above_lower(size_t bytes, size_t offset) {
    return place_at(buffer_.lower() + offset, bytes);
}

unsigned char* GuardedSlot::below_upper(size_t bytes, size_t offset) {
    // The upper end is page-aligned, so this gap brings the start to offset mod 16. For 20 bytes
    // at offset 4 the gap is 8 and the start is 28 below the end, which is 4 mod 16.
    const size_t gap = (0 - bytes - offset) & 15;
    return place_at(buffer_.upper() - gap - bytes, bytes);
}

unsigned char* GuardedSlot::at_upper(size_t bytes) { return place_at(buffer_.upper() - bytes, bytes); }

const unsigned char* GuardedSlot::first_change_outside() const {
    return test::first_change_outside(paint_begin_, paint_end_, start_, bytes_,
                                      &background_[size_t(paint_begin_ - buffer_.lower())]);
}

Area::Area(size_t bytes) : raw_(bytes + 192, kCanary) {
    const uintptr_t p = reinterpret_cast<uintptr_t>(raw_.data());
    // The 192 spare bytes leave at least 64 canary bytes on each side. If p is 16 past a boundary,
    // 48 is added and base_ lies 112 bytes in; the outer mask turns 64 into 0 when p is already
    // aligned.
    base_ = raw_.data() + 64 + ((64 - (p & 63)) & 63);
}

bool Area::untouched_outside(size_t offset, size_t len) const {
    const unsigned char* lo = raw_.data();
    return test::first_change_outside(lo, lo + raw_.size(), base_ + offset, len, nullptr, kCanary) == nullptr;
}

void Area::reset() { std::fill(raw_.begin(), raw_.end(), kCanary); }

void Area::fill_words(size_t offset, size_t words, size_t seed) {
    for (size_t i = 0; i < words; ++i) {
        const uint32_t w = pattern_word(seed + i);
        // Copied as bytes because offset need not be a multiple of 4.
        std::memcpy(base_ + offset + 4 * i, &w, 4);
    }
}

}  // namespace zel32::test
