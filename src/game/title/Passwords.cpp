/*
 * Upper-cases byte by byte, independent of any locale.
 */
#include "title/Passwords.h"

namespace vq {

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

}  // namespace vq
