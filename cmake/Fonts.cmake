# Open-licensed faces close to the ones the screens were designed with, compiled into the
# program so that every machine draws the same text. Each face's licence travels with it.

set(VQ_FONT_SOURCES
    "fonts-roboto-slab|/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Regular.otf"
    "fonts-oldstandard|/usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Regular.ttf"
    "fonts-ocr-b|/usr/share/fonts/opentype/ocr-b/OCRB.otf"
    "fonts-goudybookletter|/usr/share/fonts/opentype/sortsmill/GoudyBookletter1911.otf"
    "fonts-dejavu-extra|/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed.ttf"
    "fonts-liberation2|/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
    "fonts-liberation2|/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
)

set(VQ_FONT_FILES "")
set(VQ_FONT_LICENSES "")
foreach(entry ${VQ_FONT_SOURCES})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 package)
    list(GET parts 1 source)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "Font ${source} is missing: install the Debian package ${package}")
    endif()
    get_filename_component(name "${source}" NAME)
    configure_file("${source}" "${CMAKE_BINARY_DIR}/fonts/${name}" COPYONLY)
    list(APPEND VQ_FONT_FILES "${CMAKE_BINARY_DIR}/fonts/${name}")
    set(license "${CMAKE_BINARY_DIR}/fonts/LICENSE-${package}.txt")
    if(NOT license IN_LIST VQ_FONT_LICENSES)
        configure_file("/usr/share/doc/${package}/copyright" "${license}" COPYONLY)
        list(APPEND VQ_FONT_LICENSES "${license}")
    endif()
endforeach()
