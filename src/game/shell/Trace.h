#pragma once

namespace vq {

// Timestamps of a few moments that matter to a player (a click arriving, a gunshot starting,
// a frame painted), written to the file named by the environment variable VQ_TRACE for the
// benchmarks. Without it, marking costs one test of a flag.
class Trace {
public:
    // Writes "<name> <monotonic nanoseconds>".
    static void mark(const char* name);
};

}  // namespace vq
