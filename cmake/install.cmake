# Installing the game: the binary, its desktop entry and its icon in the hicolor sizes, which the
# game's own code draws while building (tools/icon). `cpack -G DEB` packs the same tree.
include(GNUInstallDirs)

add_executable(tobbelin-icon tools/icon/main.cpp)
target_link_libraries(tobbelin-icon PRIVATE tob_game)
set(TOB_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(TOB_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(TOB_ICONS "")
foreach(n ${TOB_ICON_SIZES})
  list(APPEND TOB_ICONS ${TOB_ICON_DIR}/hicolor/${n}x${n}/apps/tobbelin.png)
endforeach()
add_custom_command(OUTPUT ${TOB_ICONS}
  COMMAND tobbelin-icon --out=${TOB_ICON_DIR}
  DEPENDS tobbelin-icon
  COMMENT "Drawing the icon")
add_custom_target(tobbelin-icons ALL DEPENDS ${TOB_ICONS})

install(TARGETS tobbelin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES dist/tobbelin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TOB_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobbelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "LAN hide-and-seek party game: hiders turn into props, seekers find them")
set(CPACK_PACKAGE_CONTACT "Tobbelin developers <tobbelin@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debugging symbols; the package does not need them.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links come from dpkg-shlibdeps; what it opens at run time is named here:
# the Korean font it draws with and the OpenGL drivers (software ones too) that SDL and epoxy load.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum, libgl1, libegl1, libgl1-mesa-dri")
include(CPack)
