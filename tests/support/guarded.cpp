#include "support/guarded.h"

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

GuardedBuffer::GuardedBuffer(size_t size) : size_(size) {
    const size_t page = page_size();
    const size_t body = (size + page - 1) / page * page;
    mapped_ = body + 2 * page;
#if defined(_WIN32)
    base_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, mapped_, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
    if (base_ == nullptr) std::abort();
    DWORD old;
    if (!VirtualProtect(base_ + page, body, PAGE_READWRITE, &old)) std::abort();
#else
    void* p = mmap(nullptr, mapped_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) std::abort();
    base_ = static_cast<unsigned char*>(p);
    if (mprotect(base_ + page, body, PROT_READ | PROT_WRITE) != 0) std::abort();
#endif
    data_begin_ = base_ + page;
    data_end_ = base_ + page + body;
}

GuardedBuffer::~GuardedBuffer() {
#if defined(_WIN32)
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, mapped_);
#endif
}

}  // namespace zel32::test
