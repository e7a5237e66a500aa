# What `cmake --install` (and `make install`) puts where; the folders are in
# TolvikInstallDirs.cmake. The resource folder gets the repository's res/ and the fonts the
# build copies, with their licence; the desktop entry, icons and manual pages come from dist/.
# The score server, its service unit and its config make a component of their own ("server"),
# packaged apart from the game ("game"); nothing else of the build tree (the tests) is installed.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
install(TARGETS tolvik RUNTIME DESTINATION ${TOLVIK_INSTALL_GAMESDIR})
install(TARGETS tolvik-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/ DESTINATION ${TOLVIK_INSTALL_RESDIR})
install(DIRECTORY ${TOLVIK_FONTS_DIR}/ DESTINATION ${TOLVIK_INSTALL_RESDIR}/fonts)

# The guides to scripted play and to the tool, which the manual pages point to.
install(FILES ${PROJECT_SOURCE_DIR}/docs/scripting.md ${PROJECT_SOURCE_DIR}/docs/tolvik-tool.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvik)

install(FILES ${PROJECT_SOURCE_DIR}/dist/tolvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/dist/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/tools/art/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME tolvik.svg)

# What a software centre shows of the game: the version and release date of this build and
# the screenshots' addresses filled in.
configure_file(${PROJECT_SOURCE_DIR}/dist/tolvik.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/${TOLVIK_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${TOLVIK_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(TARGETS tolvik-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)

# The manual pages name the resource folder and the guides where they are installed, and the
# service unit the server and its config, so they are filled in at install time, with the
# prefix of that install (in a folder of the install's own, as installs into different
# places may run at once). The config and the unit go where that prefix's system looks for
# them: /etc and /lib/systemd/system for the prefix /usr, else below the prefix.
# tolvik_install_filled(SOURCE NAME DESTINATION COMPONENT [PERMISSIONS...])
function(tolvik_install_filled source name destination component)
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(TOLVIK_RES_INSTALLED \"\${prefix}/${TOLVIK_INSTALL_RESDIR}/\")
    set(TOLVIK_DOCS \"\${prefix}/${CMAKE_INSTALL_DATADIR}/doc/tolvik\")
    set(TOLVIK_SERVER_PROGRAM \"\${prefix}/${CMAKE_INSTALL_BINDIR}/tolvik-server\")
    set(system \"\${prefix}\")
    if(prefix STREQUAL \"/usr\")
      set(system \"\")
    endif()
    set(TOLVIK_SERVER_CONFIG \"\${system}/etc/tolvik-server/tolvik-server.conf\")
    set(PROJECT_VERSION ${PROJECT_VERSION})
    string(RANDOM LENGTH 16 filled)
    set(filled ${CMAKE_BINARY_DIR}/filled/\${filled})
    configure_file(${source} \${filled}/${name} @ONLY)
    file(INSTALL \${filled}/${name} DESTINATION \"${destination}\" ${ARGN})
    file(REMOVE_RECURSE \${filled})" COMPONENT ${component})
endfunction()
foreach(page tolvik.6 tolvik-tool.1 tolvik-server.1)
  string(REGEX MATCH "[0-9]$" section ${page})
  set(component game)
  if(page STREQUAL "tolvik-server.1")
    set(component server)
  endif()
  tolvik_install_filled(${PROJECT_SOURCE_DIR}/dist/man/${page}.in ${page}
    "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man${section}" ${component})
endforeach()
tolvik_install_filled(${PROJECT_SOURCE_DIR}/dist/server/tolvik-server.service.in tolvik-server.service
  "\${system}/lib/systemd/system" server)
# The config may come to hold a database password: only root reads it, and the unit hands it
# to the server as a credential.
tolvik_install_filled(${PROJECT_SOURCE_DIR}/dist/server/tolvik-server.conf tolvik-server.conf
  "\${system}/etc/tolvik-server" server PERMISSIONS OWNER_READ OWNER_WRITE)
