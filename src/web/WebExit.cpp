/*
 * Ending the program tells the page the game has ended.
 */
#include "web/WebExit.h"

#include "web/Page.h"

namespace vq::web {

void WebExit::exitProgram() {
    page_.ended();
}

}  // namespace vq::web
