# Installing the game: the binary (among the games, as Debian keeps them), its manual page, desktop
# entry and icon in the hicolor sizes, which the game's own code draws while building (tools/icon);
# the package adds its copyright and changelog. `cpack -G DEB` packs the same tree.
include(GNUInstallDirs)
set(TOB_INSTALL_GAMESDIR games CACHE STRING "Where the binary goes, under the prefix")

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

# The manual page comes from the table --help prints.
add_executable(tobbelin-manpage tools/manpage/main.cpp)
target_link_libraries(tobbelin-manpage PRIVATE tob_game)
set(TOB_MANPAGE ${CMAKE_BINARY_DIR}/man/tobbelin.6.gz)
set(TOB_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
# -n: no name or time in the gzip header, so the same sources give the same package.
add_custom_command(OUTPUT ${TOB_MANPAGE}
  COMMAND tobbelin-manpage ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}/man/tobbelin.6
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/tobbelin.6
  DEPENDS tobbelin-manpage
  COMMENT "Writing the manual page")
add_custom_command(OUTPUT ${TOB_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/changelog ${CMAKE_BINARY_DIR}/doc/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS dist/changelog
  COMMENT "Compressing the changelog")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/doc)
add_custom_target(tobbelin-docs ALL DEPENDS ${TOB_MANPAGE} ${TOB_CHANGELOG})

install(TARGETS tobbelin RUNTIME DESTINATION ${TOB_INSTALL_GAMESDIR})
install(FILES ${TOB_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/copyright ${TOB_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES dist/tobbelin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TOB_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobbelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "LAN hide-and-seek party game: hiders turn into props, seekers find them")
# Debian shows the lines as they are: kept under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "In every round of this real-time 3D party game for up to 16 players on one\n"
  "local network, the hiders turn themselves into copies of furniture and\n"
  "scenery while the seekers wait; then the seekers roam the level and try to\n"
  "tell real objects from disguised players. A caught hider joins the seekers.\n"
  "\n"
  "One player hosts, the others join from the list of games found on the\n"
  "network, and bots can fill the game. The nine levels, the props, the\n"
  "characters and every sound are made by the game's own code while it runs.\n"
  "The game's text is Korean.")
set(CPACK_PACKAGE_CONTACT "Tobbelin developers <tobbelin@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The maintainer address is a placeholder until the project has a real one.
# The build keeps its debugging symbols; the package does not need them.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links come from dpkg-shlibdeps; what it opens at run time is named here:
# the Korean font it draws with and the OpenGL drivers (software ones too) that SDL and epoxy load.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum, libgl1, libegl1, libgl1-mesa-dri")
include(CPack)
