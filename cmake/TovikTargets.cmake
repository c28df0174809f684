# Helpers that declare the engine's libraries, test binaries and benchmarks in one line each.

set(TOVIK_WARNINGS -Wall -Wextra)

# Unity builds: each library and test binary compiles its sources a batch at a time, so the headers are
# read once per batch instead of once per file. File-local names (anonymous namespaces, statics, macros)
# must therefore be unique within a folder; see docs/architecture.md. -DTOVIK_UNITY_BUILD=OFF builds each
# file alone, which is handy when debugging a clash or stepping through one file.
# The test binaries take larger batches than the libraries: their code is compiled with little optimisation,
# so most of a batch's time goes to reading the headers, which a larger batch reads fewer times; a library's
# batch is optimised, and at -O2 a batch of more than eight sources takes longer than two of eight
# (docs/building.md).
option(TOVIK_UNITY_BUILD "Compile the libraries and test binaries as unity batches" ON)
set(TOVIK_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch of a library (0: one batch per target)")
set(TOVIK_TEST_UNITY_BATCH_SIZE 32 CACHE STRING "Source files per unity batch of a test binary (0: one batch)")

# Test code needs no optimisation of its own and little debug information: the test binaries compile at
# -O0 -g1 (line tables and functions, no locals) while the libraries they test keep the build type's
# optimisation. -O0 compiles a test batch about a tenth faster than -Og (docs/building.md).
# -DTOVIK_TEST_OPTIONS="-Og;-g" brings back full debug information in the tests.
set(TOVIK_TEST_OPTIONS -O0 -g1 CACHE STRING "Extra compile options of the test code in RelWithDebInfo builds")

# Debug information: RelWithDebInfo compiles everything with -g1 (line tables and functions: backtraces,
# breakpoints by line and stepping work; no local variables or types). At -O2, GCC's full debug
# information (-g) makes a library's compile about a third longer, mostly in tracking where each local
# variable lives (docs/building.md). -DTOVIK_DEBUG_OPTIONS=-g brings it back for a debugging session; a
# Debug build keeps full debug information.
set(TOVIK_DEBUG_OPTIONS -g1 CACHE STRING "Debug information options of RelWithDebInfo builds")
add_compile_options("$<$<CONFIG:RelWithDebInfo>:${TOVIK_DEBUG_OPTIONS}>")

function(_tovik_unity target batch_size)
  if(TOVIK_UNITY_BUILD)
    # As few batches as the size allows, filled evenly: each batch reads the headers once, so a last batch
    # of one or two files would pay nearly a whole batch for them.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc)$")
    list(LENGTH sources count)
    if(batch_size GREATER 0 AND count GREATER batch_size)
      math(EXPR batches "(${count} + ${batch_size} - 1) / ${batch_size}")
      math(EXPR batch_size "(${count} + ${batches} - 1) / ${batches}")
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
    # A batch includes its .cpp files, so GCC takes them for headers and warns about every type of an
    # anonymous namespace that a named type uses (test fixtures, for one); in a .cpp that is harmless.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The layer order, lowest first, from src/layers.txt (the one place it is written).
file(STRINGS "${PROJECT_SOURCE_DIR}/src/layers.txt" _tovik_layer_lines)
set(TOVIK_LAYERS)
foreach(line IN LISTS _tovik_layer_lines)
  string(STRIP "${line}" line)
  if(line AND NOT line MATCHES "^#")
    list(APPEND TOVIK_LAYERS "${line}")
  endif()
endforeach()

# tovik_forbid_platform_names(<target>)
# Outside src/platform/, the C library's file, message, environment, exit, clock and random-number functions,
# std::filesystem and the standard library's mutexes and condition variables are compile errors, each naming
# the engine service to call instead (src/platform/forbidden_names.h, included before every source of the
# target). Tests and tools may use them.
function(tovik_forbid_platform_names target)
  if(NOT target STREQUAL "tovik_platform")
    target_compile_options(${target} PRIVATE -include "${PROJECT_SOURCE_DIR}/src/platform/forbidden_names.h"
                                             -Werror=deprecated-declarations)
  endif()
endfunction()

# tovik_library(<name> [DEPENDS <folders...>] [SYSTEM <libs...>] [EXCLUDE <files...>])
# Makes the static library tovik_<name> from every .cpp below src/<name>/ (its subfolders included) but the
# excluded ones, linked with the libraries of the folders it uses (each must sit below <name> in
# src/layers.txt) and with the system libraries given. A folder without sources makes no library.
function(tovik_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SYSTEM;EXCLUDE" ${ARGN})
  list(FIND TOVIK_LAYERS "${name}" rank)
  if(rank LESS 0)
    message(FATAL_ERROR "src/${name} is not listed in src/layers.txt")
  endif()
  # Checked before anything else, so that a folder still without sources has its dependencies right too.
  foreach(dep IN LISTS ARG_DEPENDS)
    list(FIND TOVIK_LAYERS "${dep}" dep_rank)
    if(dep_rank LESS 0 OR NOT dep_rank LESS rank)
      message(FATAL_ERROR "tovik_${name} may only use folders below it in src/layers.txt, not '${dep}'")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(tovik_${name} STATIC ${sources})
  target_include_directories(tovik_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(tovik_${name} PRIVATE ${TOVIK_WARNINGS})
  _tovik_unity(tovik_${name} ${TOVIK_UNITY_BATCH_SIZE})
  tovik_forbid_platform_names(tovik_${name})
  foreach(dep IN LISTS ARG_DEPENDS)
    # A folder with no sources yet has no library; it is linked once it has one.
    if(TARGET tovik_${dep})
      target_link_libraries(tovik_${name} PUBLIC tovik_${dep})
    endif()
  endforeach()
  if(ARG_SYSTEM)
    target_link_libraries(tovik_${name} PUBLIC ${ARG_SYSTEM})
  endif()
endfunction()

# _tovik_test_code(<target>)
# The compile options and include folders of test code: the warnings, the test options of RelWithDebInfo
# builds, and tests/ as an include root (so "support/...", "<folder>/..._fixture.h").
function(_tovik_test_code target)
  target_compile_options(${target} PRIVATE ${TOVIK_WARNINGS})
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${TOVIK_TEST_OPTIONS}>")
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# _tovik_layer_rank(<folder> <out>) sets <out> to the folder's place in src/layers.txt (fatal when absent).
function(_tovik_layer_rank folder out)
  list(FIND TOVIK_LAYERS "${folder}" rank)
  if(rank LESS 0)
    message(FATAL_ERROR "tests/${folder} is not a folder of src/layers.txt")
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# tovik_test_fixtures(<folder> <files...> [SYSTEM <libs...>])
# Makes the static library tovik_fixtures_<folder> from the given files of tests/<folder>/: fixtures that
# the tests of this folder and of folders above it share, compiled once. It links tovik_<folder>, so only
# test binaries at or above <folder> in src/layers.txt may use it (tovik_tests checks that); tests_<folder>
# links it by itself and leaves its files out of its own sources.
function(tovik_test_fixtures folder)
  cmake_parse_arguments(ARG "" "" "SYSTEM" ${ARGN})
  _tovik_layer_rank(${folder} rank)
  set(sources)
  foreach(file IN LISTS ARG_UNPARSED_ARGUMENTS)
    list(APPEND sources "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${file}")
  endforeach()
  set(target tovik_fixtures_${folder})
  add_library(${target} STATIC ${sources})
  _tovik_test_code(${target})
  _tovik_unity(${target} ${TOVIK_TEST_UNITY_BATCH_SIZE})
  target_link_libraries(${target} PUBLIC tovik_${folder} GTest::gtest GTest::gmock tovik_testsupport
                        ${ARG_SYSTEM})
  set_property(GLOBAL PROPERTY TOVIK_FIXTURE_SOURCES_${folder} ${sources})
endfunction()

# tovik_tests(<folder>)
# Makes one GoogleTest binary from every .cpp below tests/<folder>/ (but its fixture library's), linked with
# tovik_<folder> (and so with the folders below it, nothing above), with the folder's own fixture library
# and with those of the folders named in TOVIK_TEST_FIXTURES_<folder> (each at or below <folder>), with the
# running engine (tovik_test_engine) when <folder> is in TOVIK_TESTS_WITH_ENGINE, and registers its cases
# with CTest, with the test properties in TOVIK_TEST_PROPERTIES_<folder> when it is set; with
# TOVIK_TEST_FILTER_<folder> set, only the cases that GoogleTest filter selects (the others are registered
# apart, see tovik_discover_tests).
function(tovik_tests folder)
  _tovik_layer_rank(${folder} rank)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  get_property(fixture_sources GLOBAL PROPERTY TOVIK_FIXTURE_SOURCES_${folder})
  if(fixture_sources)
    list(REMOVE_ITEM sources ${fixture_sources})
  endif()
  if(NOT sources)
    return()
  endif()
  set(target tests_${folder})
  add_executable(${target} ${sources})
  _tovik_test_code(${target})
  _tovik_unity(${target} ${TOVIK_TEST_UNITY_BATCH_SIZE})
  target_link_libraries(${target} PRIVATE tovik_${folder} GTest::gtest GTest::gmock GTest::gtest_main
                        tovik_testsupport tovik_test_user_folders)
  if(folder IN_LIST TOVIK_TESTS_WITH_ENGINE)
    target_link_libraries(${target} PRIVATE tovik_test_engine)
  endif()
  foreach(fixtures IN LISTS folder TOVIK_TEST_FIXTURES_${folder})
    _tovik_layer_rank(${fixtures} fixtures_rank)
    if(fixtures_rank GREATER rank)
      message(FATAL_ERROR "tests_${folder} may only use the fixtures of folders at or below it, not '${fixtures}'")
    endif()
    if(TARGET tovik_fixtures_${fixtures})
      target_link_libraries(${target} PRIVATE tovik_fixtures_${fixtures})
    elseif(NOT fixtures STREQUAL folder)
      message(FATAL_ERROR "tests_${folder} names the fixtures of '${fixtures}', which has no fixture library")
    endif()
  endforeach()
  set(filter "*")
  if(DEFINED TOVIK_TEST_FILTER_${folder})
    set(filter "${TOVIK_TEST_FILTER_${folder}}")
  endif()
  tovik_discover_tests(${folder} "${filter}" ${TOVIK_TEST_PROPERTIES_${folder}})
endfunction()

# tovik_discover_tests(<folder> <filter> [<property> <value>...])
# Registers the cases of tests_<folder> that the GoogleTest filter selects with CTest, one test each, run in
# tests/ of the build with the test data folder named, with the given test properties. CTest keeps each
# registration's names in a list of its own, tovik_cases_<folder>_<n> (tests/long_cases.cmake reads them).
function(tovik_discover_tests folder filter)
  get_property(count GLOBAL PROPERTY TOVIK_DISCOVERIES_${folder})
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY TOVIK_DISCOVERIES_${folder} ${count})
  gtest_discover_tests(tests_${folder} DISCOVERY_MODE PRE_TEST TEST_FILTER "${filter}"
                       WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" TEST_LIST tovik_cases_${folder}_${count}
                       PROPERTIES ENVIRONMENT "TOVIK_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data" ${ARGN})
endfunction()

# tovik_benchmark(<name> [OWN_HEADERS] [SYSTEM <libs...>])
# Makes bench_<name> from bench/<name>.cpp. The benchmarks share one precompiled header of the headers most
# of them read (Google Benchmark's, the standard library's, the class registration and the hierarchy), made
# by the first benchmark declared: each benchmark is a translation unit of its own at -O2, about a quarter
# of whose compile is reading them (docs/building.md). OWN_HEADERS: a benchmark whose system libraries
# define macros of their own, which the shared header was not made with, reads its headers itself.
set(TOVIK_BENCH_PCH ON CACHE BOOL "The benchmarks share one precompiled header")
set(TOVIK_BENCH_PCH_HEADERS <benchmark/benchmark.h> <algorithm> <chrono> <cmath> <cstdio> <cstdlib> <cstring>
    <filesystem> <fstream> <map> <memory> <string> <vector> <engine/register_classes.h> <hierarchy/hierarchy.h>
    <reflection/type_info.h>)
function(tovik_benchmark name)
  cmake_parse_arguments(ARG "OWN_HEADERS" "" "SYSTEM" ${ARGN})
  add_executable(bench_${name} "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
  target_compile_options(bench_${name} PRIVATE ${TOVIK_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE tovik_engine benchmark::benchmark ${ARG_SYSTEM})
  if(TOVIK_BENCH_PCH AND NOT ARG_OWN_HEADERS)
    get_property(first GLOBAL PROPERTY TOVIK_BENCH_PCH_TARGET)
    if(first)
      target_precompile_headers(bench_${name} REUSE_FROM ${first})
      # Says so when the shared header does not fit the benchmark's options (it is then read as text).
      target_compile_options(bench_${name} PRIVATE -Winvalid-pch)
    else()
      target_precompile_headers(bench_${name} PRIVATE ${TOVIK_BENCH_PCH_HEADERS})
      set_property(GLOBAL PROPERTY TOVIK_BENCH_PCH_TARGET bench_${name})
    endif()
  endif()
endfunction()
