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

set(VQ_RUNTIME_PICTURES "")
foreach(stem Front_Gangster Top_Left_Gangster Top_Right_Gangster Bottom_Left_Gangster)
    list(APPEND VQ_RUNTIME_PICTURES
        "${CMAKE_BINARY_DIR}/Pictures/${stem}.bmp"
        "${CMAKE_BINARY_DIR}/Pictures/${stem}_Shooting.bmp")
endforeach()

set(VQ_BUILTIN_PICTURES "")
foreach(stem front_gangster top_left_gangster top_right_gangster bottom_left_gangster)
    foreach(variant "" "_shooting")
        list(APPEND VQ_BUILTIN_PICTURES
            "${CMAKE_BINARY_DIR}/builtin/${stem}${variant}.bmp"
            "${CMAKE_BINARY_DIR}/builtin/${stem}${variant}@2x.bmp")
    endforeach()
endforeach()
foreach(name street.bmp title.bmp mugshots.jpg portrait.jpg later_life.jpg)
    string(REGEX REPLACE "\\.([a-z]+)$" "@2x.\\1" name2x "${name}")
    list(APPEND VQ_BUILTIN_PICTURES
        "${CMAKE_BINARY_DIR}/builtin/${name}" "${CMAKE_BINARY_DIR}/builtin/${name2x}")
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

add_custom_command(
    OUTPUT ${VQ_RUNTIME_PICTURES} ${VQ_BUILTIN_PICTURES} ${VQ_SCALABLE_ICON}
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

add_custom_target(vq_assets ALL DEPENDS ${VQ_RUNTIME_PICTURES} ${VQ_BUILTIN_PICTURES}
                                       ${VQ_SCALABLE_ICON} ${VQ_SOUNDS})
