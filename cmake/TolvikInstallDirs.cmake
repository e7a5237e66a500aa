# Where `cmake --install` puts the game under the prefix, Debian's way: the game in games/
# (games live apart from other programs, and their manual pages in section 6), the tool in
# bin/, the resource folder in share/tolvik. Each folder is relative to the prefix.
include(GNUInstallDirs)
set(TOLVIK_INSTALL_GAMESDIR games CACHE STRING "Folder of the game program, relative to the prefix")
set(TOLVIK_INSTALL_RESDIR ${CMAKE_INSTALL_DATADIR}/tolvik CACHE STRING
  "The game's resource folder, relative to the prefix")

# The installed game finds its resources relative to its own program, so a copy installed
# under DESTDIR or moved elsewhere as a whole works too; the full path is for a program
# that cannot tell where it is.
function(tolvik_resources_from folder variable)
  file(RELATIVE_PATH relative ${CMAKE_INSTALL_PREFIX}/${folder} ${CMAKE_INSTALL_PREFIX}/${TOLVIK_INSTALL_RESDIR})
  set(${variable} ${relative}/ PARENT_SCOPE)
endfunction()
tolvik_resources_from(${TOLVIK_INSTALL_GAMESDIR} TOLVIK_RES_FROM_GAMES_DIR)
tolvik_resources_from(${CMAKE_INSTALL_BINDIR} TOLVIK_RES_FROM_BIN_DIR)
set(TOLVIK_RES_INSTALLED ${CMAKE_INSTALL_PREFIX}/${TOLVIK_INSTALL_RESDIR}/)

# The game's name for software centres (AppStream), and where its screenshots are published:
# the metadata names each picture of dist/screenshots/ under that address.
set(TOLVIK_APPSTREAM_ID com.quorvane.tolvik)
set(TOLVIK_SCREENSHOTS_URL "https://quorvane.example/tolvik/screenshots" CACHE STRING
  "Where the pictures of dist/screenshots/ are published, for the AppStream metadata")
