# One package directory is one static library of the same name.
#
#   ostrel_package(<name> [DEPS <targets>...] [TEST_DEPS <targets>...] [EXCLUDE <regex>...])
#
# Sources are every .cpp/.h below the directory except tests (*_test.cpp, *_gltest.cpp),
# fuzz targets (*_fuzz.cpp), testdata/ and testing/. Tests beside the code become
# <name>_tests (offscreen Qt) and <name>_gltests (label "gl", real X display under xvfb-run).
include(GoogleTest)

function(ostrel_package name)
  cmake_parse_arguments(P "" "" "DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(lib_sources ${all_sources})
  list(FILTER lib_sources EXCLUDE REGEX "(_test|_gltest|_fuzz)\\.cpp$|/testdata/|/testing/|/main\\.cpp$")
  foreach(rx IN LISTS P_EXCLUDE)
    list(FILTER lib_sources EXCLUDE REGEX "${rx}")
  endforeach()

  add_library(${name} STATIC ${lib_sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${P_DEPS})

  if(OSTREL_FUZZ OR NOT OSTREL_BUILD_TESTS)
    return()
  endif()

  set(unit_tests ${all_sources})
  list(FILTER unit_tests INCLUDE REGEX "_test\\.cpp$")
  if(unit_tests)
    add_executable(${name}_tests ${unit_tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${P_TEST_DEPS} ostrel_test_main)
    target_compile_definitions(${name}_tests PRIVATE
      OSTREL_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "unit;${name}")
  endif()

  set(gl_tests ${all_sources})
  list(FILTER gl_tests INCLUDE REGEX "_gltest\\.cpp$")
  if(gl_tests)
    add_executable(${name}_gltests ${gl_tests} "${PROJECT_SOURCE_DIR}/platform/testing/gl/leak_check_off.cpp")
    target_link_libraries(${name}_gltests PRIVATE ${name} ${P_TEST_DEPS} ostrel_test_main)
    target_compile_definitions(${name}_gltests PRIVATE
      OSTREL_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
    gtest_discover_tests(${name}_gltests
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS "gl;${name}")
  endif()
endfunction()

# A libFuzzer target, built only in the fuzz preset (clang).
#   ostrel_fuzz(<name> SOURCES <files>... DEPS <targets>...)
# The smoke run in scripts/test.sh runs every executable named *_fuzz in the fuzz tree.
function(ostrel_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT OSTREL_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY OSTREL_FUZZ_TARGETS ${name})
endfunction()

# A Google Benchmark executable in bench/<area>/.
#   ostrel_bench(<name> SOURCES <files>... DEPS <targets>...)
# Registered with CTest (label "bench") to run once, briefly, so it keeps building and running.
function(ostrel_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name} PROPERTIES LABELS "bench" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
