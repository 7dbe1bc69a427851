#include "shell/Trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vq {

namespace {

// Opened for appending: the sound module keeps a trace of its own in the same file, and each
// line goes in whole.
std::FILE* traceFile() {
    static std::FILE* file = [] {
        const char* path = std::getenv("VQ_TRACE");
        std::FILE* f = (path != nullptr && *path != '\0') ? std::fopen(path, "a") : nullptr;
        if (f != nullptr) {
            std::setvbuf(f, nullptr, _IOLBF, 0);
        }
        return f;
    }();
    return file;
}

}  // namespace

void Trace::mark(const char* name) {
    std::FILE* f = traceFile();
    if (f == nullptr) {
        return;
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::fprintf(f, "%s %lld\n", name, static_cast<long long>(ns));
}

}  // namespace vq
