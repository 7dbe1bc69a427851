# The browser edition's host: plain C++ over the logic library, with the browser behind one
# interface (src/web/Page.h). The web build compiles it with emscripten; the native tests
# compile it as it is and drive it with a fake page.
set(VQ_WEB_HOST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../src/web/MediaManifest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/web/PageJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/web/ScreenView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/web/WebBoxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/web/WebExit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/web/WebHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/web/WebPictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../src/web/WebSound.cpp
)
