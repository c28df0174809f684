# Helpers that declare the engine's libraries, test binaries and benchmarks in one line each.

set(TOVIK_WARNINGS -Wall -Wextra)

# tovik_library(<name> DEPS <libs...> [SYSTEM <libs...>])
# Makes the static library tovik_<name> from every .cpp below src/<name>/.
function(tovik_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(tovik_${name} STATIC ${sources})
  target_include_directories(tovik_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(tovik_${name} PRIVATE ${TOVIK_WARNINGS})
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(tovik_${name} PUBLIC tovik_${dep})
  endforeach()
  if(ARG_SYSTEM)
    target_link_libraries(tovik_${name} PUBLIC ${ARG_SYSTEM})
  endif()
endfunction()

# tovik_tests(<folder> LIBS <libs...>)
# Makes one GoogleTest binary from every .cpp below tests/<folder>/ and registers its cases with CTest.
function(tovik_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target tests_${folder})
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${TOVIK_WARNINGS})
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(lib IN LISTS ARG_LIBS)
    target_link_libraries(${target} PRIVATE tovik_${lib})
  endforeach()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main tovik_testsupport)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                       PROPERTIES ENVIRONMENT "TOVIK_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

# tovik_benchmark(<name> LIBS <libs...> [SYSTEM <libs...>])
function(tovik_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS;SYSTEM" ${ARGN})
  add_executable(bench_${name} "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
  target_compile_options(bench_${name} PRIVATE ${TOVIK_WARNINGS})
  foreach(lib IN LISTS ARG_LIBS)
    target_link_libraries(bench_${name} PRIVATE tovik_${lib})
  endforeach()
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_SYSTEM})
endfunction()
