// Where the tests put the data a kernel reads and writes, so that a kernel
// that touches one byte outside its range is caught:
//   GuardedBuffer  pages between two inaccessible pages: an access past
//                  either end of the usable bytes faults at once;
//   GuardedSlot    one range in its own GuardedBuffer, the bytes around it
//                  painted with a known background, so a stray write shows
//                  as well as a stray access beyond the guards;
//   Area           heap bytes at a 64-byte boundary framed by a canary, for
//                  the many cheap placements where a stray write is to be
//                  reported rather than fault;
//   Placed, AtGuard  read-only values at an offset from a 64-byte boundary,
//                  or ending at a guard page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "support/bits.h"

namespace zel32::test {

class GuardedBuffer {
public:
    // size usable bytes placed so that data() + size is the first byte of a
    // guard page; a second guard page sits just below the region. Pages
    // never written take no memory. Aborts if the pages cannot be had.
    explicit GuardedBuffer(size_t size);
    // The same, but leaves valid() false if the pages cannot be had.
    GuardedBuffer(size_t size, std::nothrow_t);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    bool valid() const { return base_ != nullptr; }
    // Usable range ending at the upper guard page.
    unsigned char* end_aligned() const { return data_end_ - size_; }
    // The same size starting right above the lower guard page.
    unsigned char* start_aligned() const { return data_begin_; }
    size_t size() const { return size_; }
    // Every accessible byte: from the lower guard page up to the upper one.
    unsigned char* lower() const { return data_begin_; }
    unsigned char* upper() const { return data_end_; }

private:
    bool map(size_t size);

    unsigned char* base_ = nullptr;
    size_t mapped_ = 0;
    unsigned char* data_begin_ = nullptr;
    unsigned char* data_end_ = nullptr;
    size_t size_ = 0;
};

// The first byte of [lo, hi) outside [start, start + len) that differs from
// background (whose first byte belongs to lo; null: every byte is paint), or
// null if there is none.
const unsigned char* first_change_outside(const unsigned char* lo, const unsigned char* hi, const unsigned char* start,
                                          size_t len, const unsigned char* background, unsigned char paint = 0);

// One range of bytes in its own guarded buffer. Each placement paints the
// whole buffer, or `margin` bytes either side of the range, with the
// background (the range included: its contents are the background's until
// the test writes them).
class GuardedSlot {
public:
    static constexpr size_t kWholeBuffer = ~size_t(0);
    static constexpr unsigned char kPaint = 0xC3;
    // A background of position-dependent bytes (fill_pattern with this seed)
    // instead of one value, so a block moved to the wrong place shows.
    struct Pattern {
        uint32_t seed;
    };

    // capacity: the largest range plus its offset.
    explicit GuardedSlot(size_t capacity, unsigned char paint = kPaint, size_t margin = kWholeBuffer);
    GuardedSlot(size_t capacity, Pattern pattern, size_t margin = kWholeBuffer);

    // bytes bytes `offset` bytes above the lower guard page.
    unsigned char* above_lower(size_t bytes, size_t offset);
    // bytes bytes starting at `offset` mod 16, as close below the upper guard
    // page as that allows (less than 16 bytes from it).
    unsigned char* below_upper(size_t bytes, size_t offset);
    // bytes bytes ending exactly at the upper guard page.
    unsigned char* at_upper(size_t bytes);
    // below_upper when high, else above_lower.
    unsigned char* place(size_t bytes, size_t offset, bool high) {
        return high ? below_upper(bytes, offset) : above_lower(bytes, offset);
    }

    unsigned char* data() const { return start_; }
    size_t bytes() const { return bytes_; }
    // The first painted byte outside the range that no longer holds the
    // background, or null.
    const unsigned char* first_change_outside() const;
    bool untouched_outside() const { return first_change_outside() == nullptr; }
    // The background byte at p, a byte of the buffer.
    unsigned char background_at(const unsigned char* p) const { return background_[size_t(p - buffer_.lower())]; }

private:
    unsigned char* place_at(unsigned char* start, size_t bytes);

    GuardedBuffer buffer_;
    std::vector<unsigned char> background_;
    size_t margin_;
    unsigned char* start_ = nullptr;
    size_t bytes_ = 0;
    unsigned char* paint_begin_ = nullptr;
    unsigned char* paint_end_ = nullptr;
};

// Bytes whose base is 64-byte aligned, framed by a canary, so a test can
// place an array at any offset and see every byte written outside it.
class Area {
public:
    static constexpr unsigned char kCanary = 0xA5;
    explicit Area(size_t bytes);
    template <class T = unsigned char>
    T* at(size_t offset) {
        return reinterpret_cast<T*>(base_ + offset);
    }
    // Every byte of the area outside [offset, offset + len) still holds the
    // canary.
    bool untouched_outside(size_t offset, size_t len) const;
    // words float patterns (pattern_word(seed), pattern_word(seed + 1), ...)
    // from offset on.
    void fill_words(size_t offset, size_t words, size_t seed);
    // Every byte back to the canary.
    void reset();

private:
    std::vector<unsigned char> raw_;
    unsigned char* base_;
};

// Read-only values at a chosen byte offset from a 64-byte boundary, for
// kernels whose order of steps depends on where the data sit. Misaligned
// elements are only ever copied as bytes.
template <typename T>
class Placed {
public:
    Placed(const std::vector<T>& values, size_t offset) : area_(values.size() * sizeof(T) + offset), count_(values.size()) {
        data_ = area_.at(offset);
        if (!values.empty()) std::memcpy(data_, values.data(), values.size() * sizeof(T));
    }
    const T* get() const { return reinterpret_cast<const T*>(data_); }
    int count() const { return static_cast<int>(count_); }

private:
    Area area_;
    size_t count_;
    unsigned char* data_;
};

// The values copied to the end of a guarded region: one element past the
// last faults.
template <typename T>
class AtGuard {
public:
    explicit AtGuard(const std::vector<T>& values) : buffer_(values.size() * sizeof(T)) {
        std::memcpy(buffer_.end_aligned(), values.data(), values.size() * sizeof(T));
    }
    const T* get() const { return reinterpret_cast<const T*>(buffer_.end_aligned()); }

private:
    GuardedBuffer buffer_;
};

}  // namespace zel32::test
