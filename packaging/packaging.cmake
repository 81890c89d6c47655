# Installing and packaging the game: the binary, its content, the desktop entry and metainfo,
# icons drawn by the game's own picture code and a man page written from the flag table.
include(GNUInstallDirs)

# Installing (and cpack) takes what is built and builds nothing itself: the package needs only
# the game and its desktop files, and a package made from a tree under test must not rebuild it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(WILDCARGO_APP_ID io.wildcargo.WildCargo)
set(WILDCARGO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wildcargo.desktop.in
               ${WILDCARGO_PACKAGING_OUT}/${WILDCARGO_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wildcargo.metainfo.xml.in
               ${WILDCARGO_PACKAGING_OUT}/${WILDCARGO_APP_ID}.metainfo.xml @ONLY)

add_executable(wildcargo_icons tools/icons/write_icons.cpp)
target_link_libraries(wildcargo_icons PRIVATE wc_render wildcargo_warnings)
add_executable(wildcargo_man tools/man/write_man_page.cpp)
target_link_libraries(wildcargo_man PRIVATE wc_app wildcargo_warnings)

set(WILDCARGO_ICON_SIZES 16 24 32 48 64 128 256 512)
set(icon_files)
foreach(size ${WILDCARGO_ICON_SIZES})
  list(APPEND icon_files
       ${WILDCARGO_PACKAGING_OUT}/icons/${size}x${size}/apps/${WILDCARGO_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   COMMAND wildcargo_icons ${WILDCARGO_PACKAGING_OUT}/icons ${WILDCARGO_APP_ID}
                   DEPENDS wildcargo_icons
                   COMMENT "Drawing the desktop icons")
set(man_page ${WILDCARGO_PACKAGING_OUT}/man/wildcargo.6)
add_custom_command(OUTPUT ${man_page}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${WILDCARGO_PACKAGING_OUT}/man
                   COMMAND wildcargo_man ${man_page}
                   DEPENDS wildcargo_man
                   COMMENT "Writing the man page")
add_custom_target(wildcargo_desktop_files ALL DEPENDS ${icon_files} ${man_page})

install(TARGETS wildcargo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wildcargo)
# Textures synthesised at build time, when the build makes them.
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/wildcargo/textures
        DESTINATION ${CMAKE_INSTALL_DATADIR}/wildcargo OPTIONAL)
install(FILES ${WILDCARGO_PACKAGING_OUT}/${WILDCARGO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WILDCARGO_PACKAGING_OUT}/${WILDCARGO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${WILDCARGO_PACKAGING_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME wildcargo)
set(CPACK_PACKAGE_VENDOR "The Wild Cargo developers")
set(CPACK_PACKAGE_CONTACT "The Wild Cargo developers <games@wildcargo.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Drive a livestock truck through ten scripted levels")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://wildcargo.io/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The title font is read from the system at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_GENERATOR DEB)
include(CPack)
