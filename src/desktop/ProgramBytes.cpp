#include "desktop/ProgramBytes.h"

#include <cstdint>

#if defined(__linux__)
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vq::desktop {

#if defined(__linux__)

namespace {

struct Span {
    std::uintptr_t begin;
    std::uintptr_t end;
    bool readOnlyFile = false;
};

// Whether the span lies wholly in one read-only segment of a loaded program or library: such
// pages are never written, so the kernel reads them back from the file exactly as they were.
// (Heap or writable memory let go this way would come back as zeros or as the file's original.)
int findReadOnlySegment(dl_phdr_info* info, std::size_t, void* arg) {
    auto* span = static_cast<Span*>(arg);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD) {
            continue;
        }
        const std::uintptr_t begin = info->dlpi_addr + h.p_vaddr;
        const std::uintptr_t end = begin + h.p_memsz;
        if (span->begin >= begin && span->end <= end) {
            // Memory past the file's bytes in a segment (p_memsz > p_filesz) is anonymous.
            span->readOnlyFile = (h.p_flags & PF_W) == 0 && span->end <= begin + h.p_filesz;
            return 1;
        }
    }
    return 0;
}

}  // namespace

std::size_t releaseProgramBytes(const void* data, std::size_t size) {
    const long page = sysconf(_SC_PAGESIZE);
    if (data == nullptr || size == 0 || page <= 0) {
        return 0;
    }
    const auto pageSize = static_cast<std::uintptr_t>(page);
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    Span span{at, at + size};
    dl_iterate_phdr(findReadOnlySegment, &span);
    if (!span.readOnlyFile) {
        return 0;
    }
    // Only the pages wholly inside the bytes: their neighbours belong to something else.
    const std::uintptr_t first = (at + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t last = span.end / pageSize * pageSize;
    if (last <= first) {
        return 0;
    }
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) {
        return 0;
    }
    return last - first;
}

#else

std::size_t releaseProgramBytes(const void*, std::size_t) {
    return 0;
}

#endif

}  // namespace vq::desktop
