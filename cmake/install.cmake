# What `cmake --install` puts where on Linux, and the Debian package CPack makes of it.
#
#   bin/brimstack-editor, bin/brimstack-level
#   share/brimstack-editor/BKResources/*.bmp, share/brimstack-editor/levels/*.RVL
#   share/doc/brimstack-editor/README.md, copyright, changelog.gz
#   share/applications/org.example.BrimstackEditor.desktop (the menu entry), share/metainfo/ its
#   AppStream description, share/icons/hicolor/NxN/apps/ its icon
#   share/man/man1/brimstack-editor.1.gz, brimstack-level.1.gz
#   share/bash-completion/completions/brimstack-level
#
# brimstack-level init finds the assets as ../share/brimstack-editor from its own bin/ folder, so
# these paths are fixed rather than taken from GNUInstallDirs, whose settings could move them apart.
install(TARGETS brimstack-editor brimstack-level RUNTIME DESTINATION bin)
# The compilers' .comment section (which gcc and each start-up object add) goes, as Debian's own
# dh_strip takes it out; CPack's strip leaves it.
install(CODE "
  foreach(program brimstack-editor brimstack-level)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/\${program}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"cannot take .comment out of \${program}\")
    endif()
  endforeach()")
install(DIRECTORY assets/BKResources assets/levels DESTINATION share/brimstack-editor)
# The users' README (what the program does, its keys, where its files go), not the developers'.
install(FILES packaging/README.user DESTINATION share/doc/brimstack-editor RENAME README)
install(FILES packaging/copyright DESTINATION share/doc/brimstack-editor)

# One id names the menu entry, its metainfo and its icon, so that software centres tie them up.
set(BRIMSTACK_APP_ID org.example.BrimstackEditor)
install(FILES packaging/${BRIMSTACK_APP_ID}.desktop DESTINATION share/applications)
install(FILES packaging/${BRIMSTACK_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES packaging/icons/${size}x${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${BRIMSTACK_APP_ID}.png)
endforeach()
# The level files' type (opened by the menu entry, which names it) and their thumbnails.
install(FILES packaging/${BRIMSTACK_APP_ID}.mime.xml DESTINATION share/mime/packages
        RENAME ${BRIMSTACK_APP_ID}.xml)
install(FILES packaging/${BRIMSTACK_APP_ID}.thumbnailer DESTINATION share/thumbnailers)
install(FILES packaging/bash-completion/brimstack-level
        DESTINATION share/bash-completion/completions)

# Debian keeps manual pages and changelogs compressed, with no name or time stamp in the gzip
# header (-n) so that the package's bytes follow from its sources alone.
find_program(BRIMSTACK_GZIP gzip REQUIRED)
set(compressed ${CMAKE_BINARY_DIR}/packaging)
set(compressed_files)
foreach(source man/brimstack-editor.1 man/brimstack-level.1 changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${compressed}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/${source}
                             ${compressed}/${name}
                     COMMAND ${BRIMSTACK_GZIP} -9nf ${compressed}/${name}
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${source} VERBATIM)
  list(APPEND compressed_files ${compressed}/${name}.gz)
endforeach()
add_custom_target(brimstack-compressed-docs ALL DEPENDS ${compressed_files})
install(FILES ${compressed}/brimstack-editor.1.gz ${compressed}/brimstack-level.1.gz
        DESTINATION share/man/man1)
install(FILES ${compressed}/changelog.gz DESTINATION share/doc/brimstack-editor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimstack-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editor for the Brimstack platform game")
# Debian's description lines are at most 80 characters; CPack indents each as the control file needs.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "An 800 x 600 tile-based level editor for the Brimstack platform game\n"
       "(brimstack-editor): paint tiles, place monsters, items and doors, link each\n"
       "door to its exit, fill, flood, copy and paste blocks, undo and redo, and\n"
       "bring back unsaved work after a crash. It has a menu entry that works in\n"
       "~/Brimstack, laid out on first use.\n"
       "\n"
       "The level tool brimstack-level needs no display: check, info, render to PNG,\n"
       "Tiled export and import, replace, new, recover, and init, which lays out a\n"
       "working folder with the resource bitmaps and sample levels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed programs carry no debugging information, as Debian's own packages do.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brimstack Editor developers <brimstack-editor@example.org>")
# graphics rather than games: Debian keeps games for packages with a game in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries (SDL2, libpng, the C++ library) as dpkg-shlibdeps finds them in the
# programs, so the package names exactly what this build links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
