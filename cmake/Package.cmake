# The Debian package (tools/package.sh): what cmake --install puts under /usr, its dependencies
# from the libraries the programs really link (dpkg-shlibdeps).
set(DEMOS_PACKAGE_VERSION "0.0.0" CACHE STRING "The package's version (tools/package.sh takes it from git)")
set(DEMOS_DEBIAN_CHANGELOG "" CACHE FILEPATH "A gzipped Debian changelog for the package's documents")
if(DEMOS_DEBIAN_CHANGELOG)
  install(FILES ${DEMOS_DEBIAN_CHANGELOG} DESTINATION ${DEMOS_DOC_DESTINATION} RENAME changelog.gz)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${DEMOS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${DEMOS_PACKAGE_VERSION})
# The maintainers' role address, written once for the package and its changelog.
file(STRINGS ${DEMOS_SOURCE_ROOT}/packaging/maintainer CPACK_PACKAGE_CONTACT LIMIT_COUNT 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "six real-time OpenGL 2.0 / GLSL shading demonstrations")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Six windowed programs on one small framework over SDL 1.2, SDL_image, SDL_ttf,
GLEW and OpenGL: deferred shading with ambient occlusion and light volumes
(mirrabel), HDR tone mapping by measured luminance (parvissa), HDR bloom with
exposure and gamma (orsinek), water with refraction and reflection (becquin),
depth of field (kestalin) and toon shading with a Sobel outline (nuvaro).
Each has a menu entry; they run without a GPU on Mesa's software renderer.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
