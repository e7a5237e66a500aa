# Run by CPack after it has staged the packages' files (CPACK_PRE_BUILD_SCRIPTS): compresses
# the manual pages and the change logs as Debian keeps them, with `gzip -9n` (no name, no
# time stamp, so the same files make the same package).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER staged INCLUDE REGEX "/share/(man/man[0-9]/[^/]+\\.[0-9]|doc/[^/]+/changelog)$")
foreach(file ${staged})
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
