# What `cmake --install` (and `make install`) puts where; the folders are in
# TolvikInstallDirs.cmake. The resource folder gets the repository's res/ and the fonts the
# build copies, with their licence; the desktop entry, icons and manual pages come from dist/.
# Nothing else of the build tree is installed (tests, the score server).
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

# The manual pages name the resource folder and the guides where they are installed, so
# they are filled in at install time, with the prefix of that install (in a folder of the
# install's own, as installs into different places may run at once).
foreach(page tolvik.6 tolvik-tool.1)
  string(REGEX MATCH "[0-9]$" section ${page})
  install(CODE "
    set(TOLVIK_RES_INSTALLED \"\${CMAKE_INSTALL_PREFIX}/${TOLVIK_INSTALL_RESDIR}/\")
    set(TOLVIK_DOCS \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/tolvik\")
    set(PROJECT_VERSION ${PROJECT_VERSION})
    string(RANDOM LENGTH 16 filled)
    set(filled ${CMAKE_BINARY_DIR}/man/\${filled})
    configure_file(${PROJECT_SOURCE_DIR}/dist/man/${page}.in \${filled}/${page} @ONLY)
    file(INSTALL \${filled}/${page} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man${section}\")
    file(REMOVE_RECURSE \${filled})")
endforeach()
