# The fixture of the package tests: `cmake -DCPACK=… -DBUILD=… -DOUT=… -P MakePackages.cmake`
# makes the build's Debian packages in OUT/debs with CPack (gzip instead of xz, which costs
# most of the time) and unpacks each into OUT/root as `dpkg-deb -x` does, without root.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} --config ${BUILD}/CPackConfig.cmake -B ${OUT}/debs
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(REMOVE_RECURSE ${OUT}/debs/_CPack_Packages)
file(GLOB debs ${OUT}/debs/*.deb)
foreach(deb ${debs})
  execute_process(COMMAND dpkg-deb -x ${deb} ${OUT}/root RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed")
  endif()
endforeach()
