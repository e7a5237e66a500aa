# `make deb`: two Debian packages made by CPack from the install rules, one per component:
# "tolvik" (the game, the tool and everything of the component "game") and "tolvik-server"
# (the component "server"). Their version is the project's; their dependencies are the
# libraries dpkg-shlibdeps finds the programs linked with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvik)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(TOLVIK_PACKAGE_MAINTAINER "Quorvane <packages@quorvane.example>" CACHE STRING
  "The Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT ${TOLVIK_PACKAGE_MAINTAINER})
# The packages install where Debian puts packaged files, whatever prefix the build has for
# `make install`: the install rules fill the manual pages and the service unit with it.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The config and the unit are installed by absolute path (/etc, /lib/systemd/system), which
# needs the staged install to go through DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tolvik)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION "video poker with risk ladders and side games
Tolvik is a casino card game for the desktop: five-card video poker (jacks
or better) on split-flap reels, played against a cash balance in an
open-ended casino mode or one of three timed challenges.
.
A winning hand can be collected or gambled on one of two risk ladders,
which lead on to short side games: higher or lower, blackjack, a card
roulette and find the red queen. Achievements, experience levels, local
and online score tables and a statistics chart of the cash history
accompany play. The money is play money only.
.
The package also holds tolvik-tool, the command-line tool for content
authors and support.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME tolvik-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "online score server for the Tolvik card game
tolvik-server keeps the world-wide score tables of Tolvik players and
serves them over HTTP, with a board page for browsers. It stores the
scores in an SQLite file or a PostgreSQL database and limits the requests
and connections of each address.
.
The package runs it as a systemd service under a user of its own, with
its SQLite file in /var/lib/tolvik-server and its settings in
/etc/tolvik-server/tolvik-server.conf.")
# The config is the operator's: dpkg keeps their changes across upgrades. The maintainer
# scripts tell systemd of the unit and stop or restart a running server; they enable nothing.
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/dist/debian/tolvik-server/conffiles
  ${PROJECT_SOURCE_DIR}/dist/debian/tolvik-server/postinst ${PROJECT_SOURCE_DIR}/dist/debian/tolvik-server/prerm
  ${PROJECT_SOURCE_DIR}/dist/debian/tolvik-server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each package's copyright file and change log in /usr/share/doc/PACKAGE, the log's entry made
# from the version and its release date.
execute_process(COMMAND date -u -R -d "${TOLVIK_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE TOLVIK_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(package tolvik tolvik-server)
  set(TOLVIK_PACKAGE ${package})
  configure_file(${PROJECT_SOURCE_DIR}/dist/debian/changelog.in ${CMAKE_BINARY_DIR}/dist/${package}/changelog @ONLY)
  set(component game)
  if(package STREQUAL tolvik-server)
    set(component server)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright ${CMAKE_BINARY_DIR}/dist/${package}/changelog
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
# Debian keeps manual pages and change logs compressed; the staged files are compressed just
# before they are packed, so `make install` keeps its plain pages.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/TolvikPackageCompress.cmake)

include(CPack)
