# Open-licensed faces close to the ones the screens were designed with, built into the program so
# that every machine draws the same text. Each face's licence travels with it. Each face keeps
# only the glyphs the game's texts can need (printable ASCII and whatever else the game's strings
# hold): fontTools cuts it down at build time, to a tenth of its bytes and of what the program
# keeps of it in memory.

set(VQ_FONT_SOURCES
    "fonts-roboto-slab|/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Regular.otf"
    "fonts-oldstandard|/usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Regular.ttf"
    "fonts-ocr-b|/usr/share/fonts/opentype/ocr-b/OCRB.otf"
    "fonts-goudybookletter|/usr/share/fonts/opentype/sortsmill/GoudyBookletter1911.otf"
    "fonts-dejavu-extra|/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed.ttf"
    "fonts-liberation2|/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
    "fonts-liberation2|/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
)
# The family and weight the game asks for by each face file (see Appearance.cpp).
set(VQ_FONT_FACES
    "RobotoSlab-Regular|Roboto Slab|400"
    "OldStandard-Regular|Old Standard TT|400"
    "OCRB|OCR B|400"
    "GoudyBookletter1911|Goudy Bookletter 1911|400"
    "DejaVuSerifCondensed|DejaVu Serif Condensed|400"
    "LiberationSans-Regular|Liberation Sans|400"
    "LiberationSans-Bold|Liberation Sans|700"
)

# Debian's Python, which has Debian's fontTools, before any other on the PATH.
find_program(VQ_FONT_PYTHON NAMES python3 HINTS /usr/bin NAMES_PER_DIR REQUIRED)
execute_process(COMMAND ${VQ_FONT_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE no_font_tools OUTPUT_QUIET ERROR_QUIET)
if(no_font_tools)
    message(FATAL_ERROR "${VQ_FONT_PYTHON} has no fontTools: run scripts/deps.sh")
endif()

# The whole faces as Debian has them (VQ_FONT_FILES), and their licences.
set(VQ_FONT_FILES "")
set(VQ_FONT_LICENSES "")
set(faces_json "")
foreach(entry ${VQ_FONT_SOURCES})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 package)
    list(GET parts 1 source)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "Font ${source} is missing: install the Debian package ${package}")
    endif()
    get_filename_component(name "${source}" NAME)
    get_filename_component(stem "${source}" NAME_WE)
    configure_file("${source}" "${CMAKE_BINARY_DIR}/fonts/whole/${name}" COPYONLY)
    list(APPEND VQ_FONT_FILES "${CMAKE_BINARY_DIR}/fonts/whole/${name}")
    set(license "${CMAKE_BINARY_DIR}/fonts/LICENSE-${package}.txt")
    if(NOT license IN_LIST VQ_FONT_LICENSES)
        configure_file("/usr/share/doc/${package}/copyright" "${license}" COPYONLY)
        list(APPEND VQ_FONT_LICENSES "${license}")
    endif()
    set(face "")
    foreach(f ${VQ_FONT_FACES})
        string(REPLACE "|" ";" named "${f}")
        list(GET named 0 file_stem)
        if(file_stem STREQUAL stem)
            set(face "${named}")
        endif()
    endforeach()
    if(NOT face)
        message(FATAL_ERROR "No family named for ${name}: add it to VQ_FONT_FACES")
    endif()
    list(GET face 1 family)
    list(GET face 2 weight)
    # For each face file, by its stem: the family and weight it stands for.
    set(VQ_FONT_FAMILY_${stem} "${family}")
    set(VQ_FONT_WEIGHT_${stem} "${weight}")
    if(faces_json)
        string(APPEND faces_json ",")
    endif()
    string(APPEND faces_json "\n    {\"file\": \"${name}\", \"family\": \"${family}\", \"weight\": ${weight}}")
endforeach()
# Which face stands for which family and weight, for the test that holds the faces to the texts.
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/fonts/faces.json" CONTENT "[${faces_json}\n]\n")

# The characters every face keeps, from the game's own strings.
file(GLOB_RECURSE vq_game_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../src/game/*.h"
     "${CMAKE_CURRENT_LIST_DIR}/../src/game/*.cpp")
set(VQ_FONT_GLYPHS "${CMAKE_BINARY_DIR}/fonts/glyphs.txt")
add_custom_command(OUTPUT "${VQ_FONT_GLYPHS}"
    COMMAND ${VQ_FONT_PYTHON} "${CMAKE_CURRENT_LIST_DIR}/glyphs.py" "${VQ_FONT_GLYPHS}"
            ${vq_game_sources}
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/glyphs.py" ${vq_game_sources} VERBATIM)

# The faces cut down to those glyphs, with everything else of theirs kept (names, hinting, layout
# features), in `folder` of the build, under their own file names: the list in `out`.
function(vq_font_subsets out folder)
    set(files "")
    foreach(font ${VQ_FONT_FILES})
        get_filename_component(name "${font}" NAME)
        set(subset "${CMAKE_BINARY_DIR}/${folder}/${name}")
        add_custom_command(OUTPUT "${subset}"
            COMMAND ${VQ_FONT_PYTHON} -m fontTools.subset "${font}" "--text-file=${VQ_FONT_GLYPHS}"
                    --name-IDs=* --name-languages=* --layout-features=* --drop-tables+=FFTM,PfEd
                    "--output-file=${subset}"
            DEPENDS "${font}" "${VQ_FONT_GLYPHS}" VERBATIM)
        list(APPEND files "${subset}")
    endforeach()
    set(${out} "${files}" PARENT_SCOPE)
endfunction()
