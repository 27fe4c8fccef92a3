# The player's language: the catalogues of po/, compiled into the build's
# locale/ folder (where the game finds them when it runs from the build) and
# installed into the system's; po/skarrow.pot kept current from the sources,
# the desktop entry and the metainfo.
#
#   po/LINGUAS            the languages, one code a line
#   po/<code>.po          one catalogue each
#   po/skarrow.pot        every text the player reads, made by the build
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)

set(PO_DIR "${CMAKE_SOURCE_DIR}/po")
set(LOCALE_OUT "${CMAKE_BINARY_DIR}/locale")
file(STRINGS "${PO_DIR}/LINGUAS" SKARROW_LANGUAGES REGEX "^[a-zA-Z_]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PO_DIR}/LINGUAS")

# The template: texts in tr(), trw(), trn() and N_() of the game's sources,
# then the desktop entry's and the metainfo's. The creation date is left out,
# so that the file only changes when a text does.
file(GLOB_RECURSE POT_SOURCES CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
  "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
list(SORT POT_SOURCES)
set(POT_OUT "${CMAKE_BINARY_DIR}/po/skarrow.pot")
set(POT_HEADER --from-code=UTF-8 --package-name=Skarrow --package-version=${SKARROW_VERSION}
  --msgid-bugs-address=${SKARROW_MAINTAINER_EMAIL} "--copyright-holder=The Skarrow developers")
add_custom_command(
  OUTPUT "${POT_OUT}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/po"
  COMMAND "${XGETTEXT}" ${POT_HEADER} --language=C++ --keyword= --keyword=tr --keyword=trw
          --keyword=trn:1,2 --keyword=N_ --add-comments=TRANSLATORS: --sort-by-file
          -o "${POT_OUT}.new" ${POT_SOURCES}
  COMMAND sed -i "s/charset=CHARSET/charset=UTF-8/" "${POT_OUT}.new"
  COMMAND "${XGETTEXT}" ${POT_HEADER} --join-existing -o "${POT_OUT}.new" dist/skarrow.desktop
  COMMAND "${XGETTEXT}" ${POT_HEADER} --join-existing --its=/usr/share/gettext/its/metainfo.its
          -o "${POT_OUT}.new" dist/skarrow.metainfo.xml.in
  COMMAND sed -i "/^\"POT-Creation-Date:/d" "${POT_OUT}.new"
  COMMAND "${CMAKE_COMMAND}" -E rename "${POT_OUT}.new" "${POT_OUT}"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${POT_OUT}" "${PO_DIR}/skarrow.pot"
  DEPENDS ${POT_SOURCES} "${CMAKE_SOURCE_DIR}/dist/skarrow.desktop"
          "${CMAKE_SOURCE_DIR}/dist/skarrow.metainfo.xml.in"
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
  COMMENT "Gathering the player's texts into po/skarrow.pot"
  VERBATIM)

set(MO_FILES)
foreach(language ${SKARROW_LANGUAGES})
  set(mo "${LOCALE_OUT}/${language}/LC_MESSAGES/skarrow.mo")
  add_custom_command(
    OUTPUT "${mo}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${LOCALE_OUT}/${language}/LC_MESSAGES"
    COMMAND "${MSGFMT}" --check -o "${mo}" "${PO_DIR}/${language}.po"
    DEPENDS "${PO_DIR}/${language}.po"
    COMMENT "Compiling the ${language} catalogue")
  list(APPEND MO_FILES "${mo}")
  install(FILES "${mo}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES")
endforeach()

# The desktop entry and the metainfo with every language's lines in them.
set(DESKTOP_OUT "${CMAKE_BINARY_DIR}/dist/skarrow.desktop")
set(METAINFO_OUT "${CMAKE_BINARY_DIR}/dist/${SKARROW_APP_ID}.metainfo.xml")
set(METAINFO_ENGLISH "${CMAKE_BINARY_DIR}/dist/english/${SKARROW_APP_ID}.metainfo.xml")
set(PO_FILES)
foreach(language ${SKARROW_LANGUAGES})
  list(APPEND PO_FILES "${PO_DIR}/${language}.po")
endforeach()
add_custom_command(
  OUTPUT "${DESKTOP_OUT}"
  COMMAND "${MSGFMT}" --desktop --template "${CMAKE_SOURCE_DIR}/dist/skarrow.desktop"
          -d "${PO_DIR}" -o "${DESKTOP_OUT}"
  DEPENDS "${CMAKE_SOURCE_DIR}/dist/skarrow.desktop" ${PO_FILES} "${PO_DIR}/LINGUAS"
  COMMENT "Translating the desktop entry")
add_custom_command(
  OUTPUT "${METAINFO_OUT}"
  COMMAND "${MSGFMT}" --xml --template "${METAINFO_ENGLISH}" -d "${PO_DIR}" -o "${METAINFO_OUT}"
  DEPENDS "${METAINFO_ENGLISH}" ${PO_FILES} "${PO_DIR}/LINGUAS"
  COMMENT "Translating the metainfo")

add_custom_target(translations ALL DEPENDS "${POT_OUT}" ${MO_FILES} "${DESKTOP_OUT}" "${METAINFO_OUT}")
