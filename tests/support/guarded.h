// Buffers that end (or start) exactly at an inaccessible page, so a kernel
// that reads or writes one byte outside its range faults at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel32::test {

class GuardedBuffer {
public:
    // size usable bytes placed so that data() + size is the first byte of a
    // guard page; a second guard page sits just below the region.
    explicit GuardedBuffer(size_t size);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // Usable range ending at the upper guard page.
    unsigned char* end_aligned() const { return data_end_ - size_; }
    // The same size starting right above the lower guard page.
    unsigned char* start_aligned() const { return data_begin_; }
    size_t size() const { return size_; }

private:
    unsigned char* base_ = nullptr;
    size_t mapped_ = 0;
    unsigned char* data_begin_ = nullptr;
    unsigned char* data_end_ = nullptr;
    size_t size_ = 0;
};

}  // namespace zel32::test
