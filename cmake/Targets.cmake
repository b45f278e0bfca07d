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

# tallyfern_tests(<name> SOURCES ... DEPENDS ... [TIMEOUT SECONDS]): one GoogleTest program for one test
# folder. A test that hangs fails after TIMEOUT seconds (five minutes without it) instead of holding up the run.
function(tallyfern_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tallyfern_settings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endfunction()

# tallyfern_benchmark(<name> SOURCES ... DEPENDS ...): a Google Benchmark program, built, never run by ctest.
function(tallyfern_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tallyfern_settings(${name})
endfunction()

# tallyfern_require_no_graphics(<target>...): fails the configuration when one of the targets links a
# graphics library, directly or through another target: the game's rules, its content and the content
# tool must build where there is no SDL (a server, a browser worker, a minimal CI image).
function(_tallyfern_graphics_in target trail out)
  if(NOT TARGET ${target} OR "${target}" IN_LIST trail)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  if(target MATCHES "^PkgConfig::(SDL2|SDL2_TTF|SDL2_IMAGE|SDL2_MIXER|FONTCONFIG|IMGUI)$")
    set(${out} "${trail};${target}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  foreach(link IN LISTS links)
    _tallyfern_graphics_in(${link} "${trail};${target}" found)
    if(found)
      set(${out} "${found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(tallyfern_require_no_graphics)
  foreach(target IN LISTS ARGN)
    _tallyfern_graphics_in(${target} "" found)
    if(found)
      list(REMOVE_ITEM found "")
      list(JOIN found " -> " chain)
      message(FATAL_ERROR "${target} must build without graphics libraries, but links ${chain}")
    endif()
  endforeach()
endfunction()
