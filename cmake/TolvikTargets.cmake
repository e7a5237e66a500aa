# Shared compile settings and the helpers that declare the project's targets.

add_library(tolvik_options INTERFACE)
target_compile_options(tolvik_options INTERFACE -Wall -Wextra)
if(TOLVIK_WERROR)
  target_compile_options(tolvik_options INTERFACE -Werror)
endif()
if(TOLVIK_SANITIZE OR TOLVIK_LIBFUZZER)
  set(tolvik_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(tolvik_options INTERFACE ${tolvik_san})
  target_link_options(tolvik_options INTERFACE ${tolvik_san})
endif()
if(TOLVIK_LIBFUZZER)
  target_compile_options(tolvik_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# tolvik_library(NAME FOLDER [DEPS target...] [SOURCES file...] [LIBS lib...])
# Builds the library of one source folder. Its headers are reachable as
# "FOLDER/Header.h" only by targets that link it, so an include that climbs
# the layers fails to build.
function(tolvik_library name folder)
  cmake_parse_arguments(arg "" "" "DEPS;SOURCES;LIBS" ${ARGN})
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} STATIC ${arg_SOURCES})
  set(inc ${CMAKE_BINARY_DIR}/include/${name})
  if(NOT EXISTS ${inc}/${folder})
    get_filename_component(parent ${inc}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${inc}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${inc})
  target_link_libraries(${name} PUBLIC tolvik_options ${arg_DEPS} ${arg_LIBS})
  # Engine code reports failures as results; it never throws.
  target_compile_options(${name} PRIVATE -fno-exceptions)
endfunction()

# tolvik_tests(NAME FOLDER DEPS target... [TEST_PROPERTIES name value...])
# One GoogleTest program per test folder; each test case is a ctest test, with the ctest
# properties given (a fixture the cases need, say). KIND labels the cases for `ctest -L`:
# unit (no window, no other process: seconds in all), gl (a real OpenGL window under Xvfb),
# server (a real score server on 127.0.0.1) or program (whole programs started and played).
# The slower kinds are scheduled first, so a parallel run does not end waiting on one of them.
function(tolvik_tests name)
  cmake_parse_arguments(arg "" "KIND" "DEPS;TEST_PROPERTIES" ${ARGN})
  if(NOT arg_KIND)
    set(arg_KIND unit)
  endif()
  set(costs unit 1 server 10 gl 100 program 1000)
  list(FIND costs ${arg_KIND} kind_at)
  if(kind_at EQUAL -1)
    message(FATAL_ERROR "tolvik_tests(${name}): unknown KIND ${arg_KIND}")
  endif()
  math(EXPR cost_at "${kind_at} + 1")
  list(GET costs ${cost_at} cost)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE tolvik_options tolvik_test_support ${arg_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TOLVIK_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TOLVIK_SOURCE_RES="${PROJECT_SOURCE_DIR}/res")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES LABELS ${arg_KIND} COST ${cost} ${arg_TEST_PROPERTIES})
endfunction()
