# The game itself: plain C++ in src/game/, no toolkit, no display. Every edition of the game
# (the desktop program, the browser page) builds this same library from the whole folder, and
# the configure step refuses any header of a host's toolkit there.
file(GLOB_RECURSE VQ_LOGIC_SOURCES CONFIGURE_DEPENDS
     "${CMAKE_CURRENT_LIST_DIR}/../src/game/*.cpp")
file(GLOB_RECURSE _vq_game_files CONFIGURE_DEPENDS
     "${CMAKE_CURRENT_LIST_DIR}/../src/game/*.cpp" "${CMAKE_CURRENT_LIST_DIR}/../src/game/*.h")
foreach(_vq_file ${_vq_game_files})
    file(STRINGS "${_vq_file}" _vq_toolkit_includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*|Qt[A-Za-z]*/|SDL|emscripten|desktop/|web/)")
    if(_vq_toolkit_includes)
        message(FATAL_ERROR "The game must stay free of its hosts, but ${_vq_file} has: "
                            "${_vq_toolkit_includes}")
    endif()
endforeach()
set(VQ_LOGIC_INCLUDE_DIR "${CMAKE_CURRENT_LIST_DIR}/../src/game")
