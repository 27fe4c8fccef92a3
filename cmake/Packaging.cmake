# Installing Skarrow the way Debian lays out its own games, and packing that
# install as a .deb with CPack.
#
#   <prefix>/games/skarrow                    the launcher players type
#   <prefix>/lib/games/skarrow/skarrow        the game itself, run by the launcher
#   <prefix>/share/games/skarrow/data/        every file of data/
#   <prefix>/share/locale/<language>/LC_MESSAGES/skarrow.mo   the catalogues
#   <prefix>/share/applications, icons/hicolor, metainfo, man/man6, doc/skarrow
#
# `cmake --install build --prefix /some/where` gives a complete game there.
include(GNUInstallDirs)

set(SKARROW_VERSION 1.1.0)
set(SKARROW_RELEASE_DATE 2026-12-14)
set(SKARROW_CHANGELOG_DATE "Mon, 14 Dec 2026 12:00:00 +0000")

# Folders under the prefix; the launcher finds the others from its own, so they
# must stay relative.
set(SKARROW_INSTALL_GAMESDIR "games" CACHE STRING "Folder of the skarrow command, under the prefix")
set(SKARROW_INSTALL_LIBDIR "lib/games/skarrow" CACHE STRING "Folder of the game program, under the prefix")
set(SKARROW_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/skarrow" CACHE STRING
  "Folder that holds the game's data/, under the prefix")

# The desktop id and the addresses in the AppStream metadata. The project has
# no public home yet: these use the reserved .example domain, like the commit
# addresses, until it has one.
set(SKARROW_APP_ID "example.skarrow.Skarrow" CACHE STRING "Desktop and AppStream id, reverse-DNS")
set(SKARROW_HOMEPAGE "https://skarrow.example" CACHE STRING "The game's home page")
set(SKARROW_SCREENSHOT_URL "${SKARROW_HOMEPAGE}/docs/screenshot.png" CACHE STRING
  "Where software centres fetch the screenshot from")
set(SKARROW_MAINTAINER_EMAIL "maintainers@skarrow.example" CACHE STRING "Package maintainer's address")

foreach(dir GAMESDIR LIBDIR DATADIR)
  if(IS_ABSOLUTE "${SKARROW_INSTALL_${dir}}")
    message(FATAL_ERROR "SKARROW_INSTALL_${dir} must be relative to the prefix")
  endif()
endforeach()

set(DIST_DIR "${CMAKE_SOURCE_DIR}/dist")
set(DIST_OUT "${CMAKE_BINARY_DIR}/dist")

# The catalogues: beside a game run from its build, else in its install's
# locale folder, found from the game's own place as the launcher finds the data.
file(RELATIVE_PATH SKARROW_LOCALE_FROM_GAME "/${SKARROW_INSTALL_LIBDIR}" "/${CMAKE_INSTALL_LOCALEDIR}")
target_compile_definitions(skarrow_game PRIVATE
  SKARROW_BUILD_LOCALEDIR="${CMAKE_BINARY_DIR}/locale"
  SKARROW_LOCALE_FROM_GAME="${SKARROW_LOCALE_FROM_GAME}")

# The launcher, with the way from its folder to the data and the game.
file(RELATIVE_PATH SKARROW_DATA_FROM_LAUNCHER
  "/${SKARROW_INSTALL_GAMESDIR}" "/${SKARROW_INSTALL_DATADIR}/data")
file(RELATIVE_PATH SKARROW_GAME_FROM_LAUNCHER
  "/${SKARROW_INSTALL_GAMESDIR}" "/${SKARROW_INSTALL_LIBDIR}/skarrow")
configure_file("${DIST_DIR}/skarrow.in" "${DIST_OUT}/skarrow" @ONLY)
# The English metainfo; the one installed has the translations in it as well.
configure_file("${DIST_DIR}/skarrow.metainfo.xml.in" "${DIST_OUT}/english/${SKARROW_APP_ID}.metainfo.xml" @ONLY)
include(Translations)

# Debian wants the manual page and the changelog compressed, reproducibly
# (no name or time stamp in the gzip header).
configure_file("${DIST_DIR}/skarrow.6" "${DIST_OUT}/skarrow.6" @ONLY)
configure_file("${DIST_DIR}/changelog" "${DIST_OUT}/changelog" @ONLY)
add_custom_command(
  OUTPUT "${DIST_OUT}/skarrow.6.gz" "${DIST_OUT}/changelog.gz"
  COMMAND gzip -9nkf skarrow.6
  COMMAND gzip -9nkf changelog
  DEPENDS "${DIST_OUT}/skarrow.6" "${DIST_OUT}/changelog"
  WORKING_DIRECTORY "${DIST_OUT}"
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(dist_files ALL DEPENDS "${DIST_OUT}/skarrow.6.gz" "${DIST_OUT}/changelog.gz")
# Tests that pack the game depend on the game, so this comes along with it.
add_dependencies(skarrow dist_files translations)

# The hardening Debian builds its own games with. The sanitizers bring checks
# of their own and do not mix with these.
if(NOT SKARROW_SANITIZE)
  set(SKARROW_OPTIMISED "$<NOT:$<CONFIG:Debug>>")
  foreach(target skarrow_game skarrow)
    target_compile_options(${target} PRIVATE -fstack-protector-strong)
    target_compile_definitions(${target} PRIVATE "$<${SKARROW_OPTIMISED}:_FORTIFY_SOURCE=2>")
  endforeach()
  target_link_options(skarrow PRIVATE -Wl,-z,relro,-z,now)
endif()

install(TARGETS skarrow RUNTIME DESTINATION "${SKARROW_INSTALL_LIBDIR}")
install(PROGRAMS "${DIST_OUT}/skarrow" DESTINATION "${SKARROW_INSTALL_GAMESDIR}")
# The icons are made by the asset tool beside the game's assets; they are
# installed into the icon theme, not with the data.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/" DESTINATION "${SKARROW_INSTALL_DATADIR}/data"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN "icon-*.png" EXCLUDE)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/data/icon-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME skarrow.png)
endforeach()
install(FILES "${DIST_OUT}/skarrow.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" RENAME "${SKARROW_APP_ID}.desktop")
install(FILES "${DIST_OUT}/${SKARROW_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${DIST_OUT}/skarrow.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${DIST_DIR}/copyright" "${DIST_OUT}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/skarrow")
install(FILES "${DIST_DIR}/lintian-overrides"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME skarrow)

# The package. `cpack` only packs what the build has made (scripts/package.sh
# builds first), so a test can pack a finished build without rebuilding it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skarrow)
set(CPACK_PACKAGE_VERSION "${SKARROW_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person shooter in a procedural pine forest")
set(CPACK_PACKAGE_DESCRIPTION "Walk a hilly, wooded terrain under an evening sky and shoot the
crowd of Vumo clones that wanders between the trees. Long shots and head
shots score more, a multiplier rewards kills in a row, and each player's
high-score table is kept in their own home folder.")
set(CPACK_PACKAGE_CONTACT "The Skarrow developers <${SKARROW_MAINTAINER_EMAIL}>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SKARROW_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a direct GL driver the window opens on nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
