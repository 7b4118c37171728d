# cmake --install BUILD --prefix PREFIX: the programs and assetinfo into bin/, their shaders and
# data into share/NAME/, a menu entry and an icon for each program, the README and the licences
# into share/doc/NAME/. Test, benchmark and data-making binaries stay in the build tree.

set(DEMOS_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/${DEMOS_PACKAGE_NAME})
set(DEMOS_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${DEMOS_PACKAGE_NAME})

install(TARGETS ${DEMO_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET assetinfo)
  install(TARGETS assetinfo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY ${DEMOS_SOURCE_ROOT}/shaders ${DEMOS_SOURCE_ROOT}/data
        DESTINATION ${DEMOS_DATA_DESTINATION} PATTERN "*.md" EXCLUDE)

# The README for users of an installed tree, made from the project's: no commands of the
# checkout, no pictures, nothing it links to that is not installed beside it.
set(DEMOS_INSTALLED_README ${CMAKE_BINARY_DIR}/doc/README.md)
add_custom_command(
  OUTPUT ${DEMOS_INSTALLED_README}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND sh -c "awk -f \"$1\" \"$2\" > \"$3\"" sh ${DEMOS_SOURCE_ROOT}/packaging/installed_readme.awk
          ${DEMOS_SOURCE_ROOT}/README.md ${DEMOS_INSTALLED_README}
  DEPENDS ${DEMOS_SOURCE_ROOT}/packaging/installed_readme.awk ${DEMOS_SOURCE_ROOT}/README.md
  VERBATIM)
add_custom_target(installed_readme ALL DEPENDS ${DEMOS_INSTALLED_README})
install(FILES ${DEMOS_INSTALLED_README} ${DEMOS_SOURCE_ROOT}/LICENSE ${DEMOS_SOURCE_ROOT}/packaging/copyright
        DESTINATION ${DEMOS_DOC_DESTINATION})
# Where each data file comes from and under which licence.
install(FILES ${DEMOS_SOURCE_ROOT}/data/README.md DESTINATION ${DEMOS_DOC_DESTINATION}/data)
install(FILES ${DEMOS_SOURCE_ROOT}/data/probes/README.md
        DESTINATION ${DEMOS_DOC_DESTINATION}/data/probes)

# Menu entries: name and comment of each program.
set(DEMOS_DESKTOP_mirrabel "Mirrabel" "Deferred shading of a brick room with a statue")
set(DEMOS_DESKTOP_parvissa "Parvissa" "An HDR light probe tone-mapped by its measured average luminance")
set(DEMOS_DESKTOP_orsinek "Orsinek" "An HDR light probe with bloom, exposure and gamma")
set(DEMOS_DESKTOP_becquin "Becquin" "A water surface in a parallax-mapped room")
set(DEMOS_DESKTOP_kestalin "Kestalin" "Depth of field over five spinning heads")
set(DEMOS_DESKTOP_nuvaro "Nuvaro" "Toon shading of a head with a Sobel outline")

# Each icon is the middle of the program's screenshot, square, at the theme's 256 x 256; without
# its date chunks, so that two builds give the same bytes.
# (magick from ImageMagick 7 on, whose convert still works but warns)
find_program(DEMOS_CONVERT NAMES magick convert)
if(NOT DEMOS_CONVERT)
  message(WARNING "ImageMagick's convert is missing: the menu entries are installed without icons")
endif()
set(DEMOS_ICONS)
foreach(program IN LISTS DEMO_PROGRAMS)
  if(NOT DEFINED DEMOS_DESKTOP_${program})
    message(FATAL_ERROR "${program} has no menu entry: set DEMOS_DESKTOP_${program} in cmake/Install.cmake")
  endif()
  list(GET DEMOS_DESKTOP_${program} 0 DESKTOP_NAME)
  list(GET DEMOS_DESKTOP_${program} 1 DESKTOP_COMMENT)
  set(DESKTOP_PROGRAM ${program})
  configure_file(${DEMOS_SOURCE_ROOT}/packaging/program.desktop.in
                 ${CMAKE_BINARY_DIR}/packaging/${program}.desktop @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  if(DEMOS_CONVERT)
    set(icon ${CMAKE_BINARY_DIR}/packaging/icons/${program}.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons
      COMMAND ${DEMOS_CONVERT} ${DEMOS_SOURCE_ROOT}/docs/screenshots/${program}.png
              -resize 256x256^ -gravity center -extent 256x256 -strip
              -define png:exclude-chunks=date,time ${icon}
      DEPENDS ${DEMOS_SOURCE_ROOT}/docs/screenshots/${program}.png
      VERBATIM)
    list(APPEND DEMOS_ICONS ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  endif()
endforeach()
add_custom_target(icons ALL DEPENDS ${DEMOS_ICONS})
