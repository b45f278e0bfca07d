# Shared settings for every target, and one helper per kind of target.
# Each source folder is one library, so a dependency that runs the wrong way fails to link.

function(tallyfern_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TALLYFERN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(TALLYFERN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# tallyfern_library(<name> SOURCES ... DEPENDS ...): a library for one source folder.
function(tallyfern_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  tallyfern_settings(${name})
endfunction()

# tallyfern_tests(<name> SOURCES ... DEPENDS ...): one GoogleTest program for one test folder.
function(tallyfern_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tallyfern_settings(${name})
  include(GoogleTest)
  # A test that hangs fails after five minutes instead of holding up the whole run.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endfunction()

# tallyfern_benchmark(<name> SOURCES ... DEPENDS ...): a Google Benchmark program, built, never run by ctest.
function(tallyfern_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tallyfern_settings(${name})
endfunction()
