# Helpers that declare the engine's libraries, test binaries and benchmarks in one line each.

set(TOVIK_WARNINGS -Wall -Wextra)

# tovik_library(<name> [SYSTEM <libs...>])
# Makes the static library tovik_<name> from every .cpp below src/<name>/. The folder libraries call each
# other freely (the engine core object creates the managers of every folder, and they use its services),
# so they are not linked to one another: programs link `tovik_engine`, which links them all as one group.
function(tovik_library name)
  cmake_parse_arguments(ARG "" "" "SYSTEM" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources)
    return()
  endif()
  add_library(tovik_${name} STATIC ${sources})
  target_include_directories(tovik_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(tovik_${name} PRIVATE ${TOVIK_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY TOVIK_LIBRARIES tovik_${name})
  if(ARG_SYSTEM)
    target_link_libraries(tovik_${name} PUBLIC ${ARG_SYSTEM})
  endif()
endfunction()

# tovik_engine_target(): the interface target that links every folder library as one rescanned group.
function(tovik_engine_target)
  get_property(libs GLOBAL PROPERTY TOVIK_LIBRARIES)
  list(JOIN libs "," joined)
  add_library(tovik_engine INTERFACE)
  target_link_libraries(tovik_engine INTERFACE "$<LINK_GROUP:RESCAN,${joined}>")
endfunction()

# tovik_tests(<folder>)
# Makes one GoogleTest binary from every .cpp below tests/<folder>/ and registers its cases with CTest.
function(tovik_tests folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target tests_${folder})
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${TOVIK_WARNINGS})
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE tovik_engine GTest::gtest GTest::gmock GTest::gtest_main
                        tovik_testsupport)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                       PROPERTIES ENVIRONMENT "TOVIK_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

# tovik_benchmark(<name> [SYSTEM <libs...>])
# Makes bench_<name> from bench/<name>.cpp.
function(tovik_benchmark name)
  cmake_parse_arguments(ARG "" "" "SYSTEM" ${ARGN})
  add_executable(bench_${name} "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
  target_compile_options(bench_${name} PRIVATE ${TOVIK_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE tovik_engine benchmark::benchmark ${ARG_SYSTEM})
endfunction()
