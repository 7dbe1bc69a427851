/*
 * Ending the program only tells the page that the game ended.
 */
#include "web/host/WebExit.h"

#include "web/host/Page.h"

namespace vq::web {

void WebExit::exitProgram() {
    page_.ended();
}

}  // namespace vq::web
