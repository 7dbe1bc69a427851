# The browser edition's host: plain C++ over the game, with the browser behind one interface
# (src/web/host/Page.h). The web build compiles it with emscripten; the native tests compile it
# as it is and drive it with a fake page. Only JsPage.cpp and WebMain.cpp know emscripten.
file(GLOB VQ_WEB_HOST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../src/web/host/*.cpp")
list(FILTER VQ_WEB_HOST_SOURCES EXCLUDE REGEX "/(JsPage|WebMain)\\.cpp$")
set(VQ_WEB_BROWSER_SOURCES "${CMAKE_CURRENT_LIST_DIR}/../src/web/host/JsPage.cpp"
                           "${CMAKE_CURRENT_LIST_DIR}/../src/web/host/WebMain.cpp")
