/*
 * Joins page one's pieces with CR LF between them, so the empty fourth piece leaves a blank line.
 */
#include "history/HistoryTexts.h"

#include "shell/Texts.h"

namespace vq {

std::string pageOneText() {
    std::string text;
    for (std::size_t i = 0; i < kPageOnePieces.size(); ++i) {
        if (i > 0) {
            text += kCrLf;
        }
        text += kPageOnePieces[i];
    }
    return text;
}

}  // namespace vq
