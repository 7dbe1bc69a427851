# The game's pictures and sounds, generated at build time by our own generators: the run-time
# files land beside the executable (Pictures/, Sounds/), the built-in pictures in builtin/,
# from where they are compiled into the program.

add_executable(vq_picgen
    tools/assets/picgen.cpp
    tools/assets/Artwork.cpp
    tools/assets/Paint.cpp
    tools/assets/Street.cpp
    tools/assets/Gangsters.cpp
    tools/assets/Photographs.cpp
)
find_package(Qt6 REQUIRED COMPONENTS Svg)
target_link_libraries(vq_picgen PRIVATE Qt6::Gui Qt6::Svg)

add_executable(vq_soundgen tools/assets/soundgen.cpp tools/assets/Music.cpp tools/assets/Tunes.cpp
    tools/assets/Synth.cpp tools/assets/Notation.cpp tools/assets/Wav.cpp)

# Each picture at its own size and in renditions drawn at whole multiples of it (tools/assets/
# picgen.cpp says why these many): "x@2x.bmp" beside "x.bmp".
set(VQ_GANGSTER_SCALES 2 3 4)
set(VQ_STREET_SCALES 2 3 4)
set(VQ_TITLE_SCALES 2 3 4 5)
set(VQ_PHOTO_SCALES 2 3 4 5 6)

# The eight files the game reads at run time, and beside each its renditions, which only the
# hosts read, to draw the file sharp on dense screens.
set(VQ_RUNTIME_PICTURES "")
set(VQ_RUNTIME_RENDITIONS "")
foreach(stem Front_Gangster Top_Left_Gangster Top_Right_Gangster Bottom_Left_Gangster)
    foreach(variant "" "_Shooting")
        list(APPEND VQ_RUNTIME_PICTURES "${CMAKE_BINARY_DIR}/Pictures/${stem}${variant}.bmp")
        foreach(scale ${VQ_GANGSTER_SCALES})
            list(APPEND VQ_RUNTIME_RENDITIONS
                "${CMAKE_BINARY_DIR}/Pictures/${stem}${variant}@${scale}x.bmp")
        endforeach()
    endforeach()
endforeach()

# The built-in pictures the desktop program carries (at 1x and 2x: a screen scaled further draws
# the 2x one), and the larger renditions only the browser edition serves.
set(VQ_BUILTIN_PICTURES "")
set(VQ_LARGE_PICTURES "")
function(vq_builtin name scales)
    string(REGEX REPLACE "\\.([a-z]+)$" "@SCALEx.\\1" pattern "${name}")
    set(carried "${CMAKE_BINARY_DIR}/builtin/${name}")
    set(large "")
    foreach(scale ${scales})
        string(REPLACE "SCALE" "${scale}" file "${pattern}")
        if(scale EQUAL 2)
            list(APPEND carried "${CMAKE_BINARY_DIR}/builtin/${file}")
        else()
            list(APPEND large "${CMAKE_BINARY_DIR}/builtin/${file}")
        endif()
    endforeach()
    set(VQ_BUILTIN_PICTURES ${VQ_BUILTIN_PICTURES} ${carried} PARENT_SCOPE)
    set(VQ_LARGE_PICTURES ${VQ_LARGE_PICTURES} ${large} PARENT_SCOPE)
endfunction()
foreach(stem front_gangster top_left_gangster top_right_gangster bottom_left_gangster)
    foreach(variant "" "_shooting")
        vq_builtin("${stem}${variant}.bmp" "${VQ_GANGSTER_SCALES}")
    endforeach()
endforeach()
vq_builtin(street.bmp "${VQ_STREET_SCALES}")
vq_builtin(title.bmp "${VQ_TITLE_SCALES}")
foreach(name mugshots.jpg portrait.jpg later_life.jpg)
    vq_builtin(${name} "${VQ_PHOTO_SCALES}")
endforeach()
foreach(size 48 128 256)
    list(APPEND VQ_BUILTIN_PICTURES "${CMAKE_BINARY_DIR}/builtin/icon-${size}.png")
endforeach()
set(VQ_SCALABLE_ICON "${CMAKE_BINARY_DIR}/builtin/icon.svg")

set(VQ_SOUNDS "")
foreach(name BackGroundMusic.wav SNM.wav SNM2.wav "Star Wars.wav" gunshot2.wav
        Cue_F.wav Cue_BL.wav Cue_TL.wav Cue_TR.wav Cue_BR.wav)
    list(APPEND VQ_SOUNDS "${CMAKE_BINARY_DIR}/Sounds/${name}")
endforeach()

# A build may take the pictures and sounds another build has made, rather than draw and compose
# them again (./check's sanitizer build takes the main build's: its own generators, built with
# the sanitizers, took minutes to make the same files).
set(VQ_ASSETS_FROM "" CACHE PATH "A build folder whose generated pictures and sounds to copy")
if(VQ_ASSETS_FROM)
    add_custom_command(
        OUTPUT ${VQ_RUNTIME_PICTURES} ${VQ_RUNTIME_RENDITIONS} ${VQ_BUILTIN_PICTURES}
               ${VQ_LARGE_PICTURES} ${VQ_SCALABLE_ICON}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${VQ_ASSETS_FROM}/Pictures
                ${CMAKE_BINARY_DIR}/Pictures
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${VQ_ASSETS_FROM}/builtin
                ${CMAKE_BINARY_DIR}/builtin
        DEPENDS ${VQ_ASSETS_FROM}/builtin/title.bmp
        COMMENT "Copying the game's pictures from ${VQ_ASSETS_FROM}"
        VERBATIM)
    add_custom_command(
        OUTPUT ${VQ_SOUNDS}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${VQ_ASSETS_FROM}/Sounds
                ${CMAKE_BINARY_DIR}/Sounds
        DEPENDS ${VQ_ASSETS_FROM}/Sounds/gunshot2.wav
        COMMENT "Copying the game's sounds from ${VQ_ASSETS_FROM}"
        VERBATIM)
else()
    add_custom_command(
        OUTPUT ${VQ_RUNTIME_PICTURES} ${VQ_RUNTIME_RENDITIONS} ${VQ_BUILTIN_PICTURES}
               ${VQ_LARGE_PICTURES} ${VQ_SCALABLE_ICON}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:vq_picgen> ${CMAKE_BINARY_DIR}
        DEPENDS vq_picgen
        COMMENT "Drawing the game's pictures"
        VERBATIM)

    add_custom_command(
        OUTPUT ${VQ_SOUNDS}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:vq_soundgen> ${CMAKE_BINARY_DIR}
        DEPENDS vq_soundgen
        COMMENT "Composing the game's music and sounds"
        VERBATIM)
endif()

add_custom_target(vq_assets ALL DEPENDS ${VQ_RUNTIME_PICTURES} ${VQ_RUNTIME_RENDITIONS}
                                       ${VQ_BUILTIN_PICTURES} ${VQ_LARGE_PICTURES}
                                       ${VQ_SCALABLE_ICON} ${VQ_SOUNDS})
