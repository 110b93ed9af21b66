# Shared build rules: warnings, sanitizers, tests and benchmarks.

add_compile_options(-Wall -Wextra)

# GCC 12 warns falsely inside libstdc++ for `"text" + std::string&&` at -O3 (-Wrestrict on the
# memcpy of basic_string::insert: GCC bug 105329, fixed in GCC 13). No code of ours overlaps copies.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# Sanitizer builds optimise at -O1, as the sanitizers advise: at the default -O2 the instrumented
# test files took nearly twice as long to compile, for no fault found.
if(SANITIZE STREQUAL "address")
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(SANITIZE STREQUAL "thread")
  add_compile_options(-O1 -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT SANITIZE STREQUAL "")
  message(FATAL_ERROR "SANITIZE must be empty, address or thread (got '${SANITIZE}')")
endif()

# Fuzz targets as libFuzzer programs (clang only; see tests/fuzz): every library is built with
# coverage instrumentation for the fuzzer.
option(FUZZ_LIBFUZZER "Build the fuzz targets for libFuzzer (needs clang)" OFF)
if(FUZZ_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link)
  if(SANITIZE STREQUAL "address")
    # clang 14 cannot emit UBSan's function-type check beside coverage counters ("Cannot
    # represent a difference across sections"); the other undefined-behaviour checks stay.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# The normal build keeps its warnings at zero: any new one stops it. Sanitizer and fuzzer builds
# instrument the code and see other compilers' or levels' false positives, so they only warn.
option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors in the normal build" ON)
if(WARNINGS_AS_ERRORS AND SANITIZE STREQUAL "" AND NOT FUZZ_LIBFUZZER)
  add_compile_options(-Werror)
endif()

# Where the game's assets live in the source tree; tests and the app read them from here
# unless told otherwise.
set(PROJECT_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets")

# Adds every folder below `root` that holds a CMakeLists.txt. Those files never add
# subdirectories of their own, so nesting stays flat and a new module only needs its own file.
function(add_module_dirs root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${root}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(file ${lists})
    get_filename_component(dir "${file}" DIRECTORY)
    add_subdirectory("${dir}")
  endforeach()
endfunction()

# project_test(NAME name SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable; each test case becomes a CTest test. The label "concurrency"
# marks tests that the thread-sanitizer build runs.
function(project_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    TEST_ASSETS_DIR="${PROJECT_ASSETS_DIR}"
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    TEST_TREE_DIR="${CMAKE_SOURCE_DIR}/tests")
  if("concurrency" IN_LIST T_LABELS)
    # The thread-sanitizer run builds only these.
    if(NOT TARGET concurrency_tests)
      add_custom_target(concurrency_tests)
    endif()
    add_dependencies(concurrency_tests ${T_NAME})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES LABELS "${T_LABELS}")
endfunction()

# project_bench(NAME name SOURCES ... [LIBS ...]): a Google Benchmark executable (not a test).
function(project_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: skipping ${B_NAME}")
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE BENCH_ASSETS_DIR="${PROJECT_ASSETS_DIR}")
endfunction()
