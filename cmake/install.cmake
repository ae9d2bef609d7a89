# What `cmake --install` puts where on Linux, and the Debian package CPack makes of it.
#
#   bin/brimstack-editor, bin/brimstack-level
#   share/brimstack-editor/BKResources/*.bmp, share/brimstack-editor/levels/*.RVL
#   share/doc/brimstack-editor/README.md
#
# brimstack-level init finds the assets as ../share/brimstack-editor from its own bin/ folder, so
# these paths are fixed rather than taken from GNUInstallDirs, whose settings could move them apart.
install(TARGETS brimstack-editor brimstack-level RUNTIME DESTINATION bin)
install(DIRECTORY assets/BKResources assets/levels DESTINATION share/brimstack-editor)
install(FILES README.md DESTINATION share/doc/brimstack-editor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimstack-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editor for the Brimstack platform game")
set(CPACK_PACKAGE_DESCRIPTION "An 800 x 600 tile-based level editor (brimstack-editor) and a \
level tool that needs no display (brimstack-level: check, info, render, Tiled export and import, \
and init, which lays out a working folder with the resource bitmaps and sample levels).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed programs carry no debugging information, as Debian's own packages do.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brimstack Editor developers <brimstack-editor@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries (SDL2, libpng, the C++ library) as dpkg-shlibdeps finds them in the
# programs, so the package names exactly what this build links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
