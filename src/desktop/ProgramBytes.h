#pragma once

#include <cstddef>

namespace vq::desktop {

// Lets go of the memory that bytes built into the program take once they have been read (a
// picture's, once decoded): the pages stay mapped from the program's file, and are read again
// from it, unchanged, should anything touch them later.
// Only bytes that lie in a read-only segment of a program or library file are let go; for any
// other bytes, and where the system offers no such thing, nothing happens. Returns how many
// bytes were let go (whole pages inside the bytes).
std::size_t releaseProgramBytes(const void* data, std::size_t size);

}  // namespace vq::desktop
