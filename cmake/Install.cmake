# The installed game is one relocatable folder, lib/vescarros-quorvane/, holding the program
# with its Pictures/ and Sounds/ beside it, as the game requires; bin/ has a relative link to
# it. Desktop integration and the Debian package come with it.

set(VQ_APP_ID "io.quorvane.VescarrosQuorvane")
set(VQ_APP_DIR "lib/vescarros-quorvane")
set(VQ_DOC_DIR "share/doc/vescarros-quorvane")

install(TARGETS vescarros-quorvane RUNTIME DESTINATION "${VQ_APP_DIR}")
install(TARGETS vq_sound_module LIBRARY DESTINATION "${VQ_APP_DIR}")
# The run-time pictures, each with the rendition at twice its size the program draws on a screen
# scaled up (the larger ones are the browser edition's).
install(FILES ${VQ_RUNTIME_PICTURES} DESTINATION "${VQ_APP_DIR}/Pictures")
foreach(picture ${VQ_RUNTIME_PICTURES})
    string(REGEX REPLACE "\\.bmp$" "@2x.bmp" doubled "${picture}")
    install(FILES "${doubled}" DESTINATION "${VQ_APP_DIR}/Pictures")
endforeach()
install(FILES ${VQ_SOUNDS} DESTINATION "${VQ_APP_DIR}/Sounds")
# The launcher in bin/, and in games/ where Debian looks for games.
foreach(dir bin games)
    install(CODE "
        set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}\")
        file(MAKE_DIRECTORY \"\${dir}\")
        file(CREATE_LINK \"../${VQ_APP_DIR}/vescarros-quorvane\" \"\${dir}/vescarros-quorvane\"
             SYMBOLIC)
    ")
endforeach()

install(FILES "packaging/${VQ_APP_ID}.desktop" DESTINATION share/applications)
install(FILES "packaging/${VQ_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
foreach(size 48 128 256)
    install(FILES "${CMAKE_BINARY_DIR}/builtin/icon-${size}.png"
            DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME "${VQ_APP_ID}.png")
endforeach()
install(FILES "${VQ_SCALABLE_ICON}" DESTINATION share/icons/hicolor/scalable/apps
        RENAME "${VQ_APP_ID}.svg")

# What Debian asks of every package: its copyright and a compressed changelog.
foreach(doc changelog vescarros-quorvane.6)
    add_custom_command(
        OUTPUT "${CMAKE_BINARY_DIR}/packaging/${doc}.gz"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
        COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" "${CMAKE_SOURCE_DIR}/packaging/${doc}"
                "${CMAKE_BINARY_DIR}/packaging/${doc}.gz"
        DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${doc}"
        VERBATIM)
endforeach()
add_custom_target(vq_packaging_docs ALL
    DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
            "${CMAKE_BINARY_DIR}/packaging/vescarros-quorvane.6.gz")
install(FILES "${CMAKE_BINARY_DIR}/packaging/vescarros-quorvane.6.gz" DESTINATION share/man/man6)
install(FILES packaging/copyright "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${VQ_DOC_DIR}")
install(FILES ${VQ_FONT_LICENSES} DESTINATION "${VQ_DOC_DIR}/fonts")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vescarros-quorvane)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}.0")
set(CPACK_PACKAGE_VENDOR "The Vescarro's Quorvane team")
set(CPACK_PACKAGE_CONTACT "Vescarro's Quorvane team <team@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "1920s shooting gallery with a history lesson attached")
set(CPACK_PACKAGE_DESCRIPTION
    "You are a tax agent ambushed on a 1920s street by the gang of Orvando\n"
    "Vescarro. Gangsters pop up in the doorways, windows and the alley: click\n"
    "them to shoot back and survive the ninety-second round. Four history\n"
    "pages then tell the gang boss's story.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/vescarros-quorvane")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
