# The browser build's libraries: built by scripts/web from Debian's source packages into a prefix, and
# named here as the targets the desktop build gets from pkg-config, so the folders' CMakeLists stay as
# they are. The desktop-only pieces (libcurl, fontconfig, the tools, the tests) are left out by the callers.
set(TALLYFERN_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web/prefix" CACHE PATH "Where scripts/web built the libraries")
set(TALLYFERN_WEB_FONT "${PROJECT_SOURCE_DIR}/build/web/fonts/tallyfern-sc.otf" CACHE FILEPATH
  "The font subset scripts/web made")
list(PREPEND CMAKE_FIND_ROOT_PATH "${TALLYFERN_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${TALLYFERN_WEB_PREFIX}")

# tallyfern_web_library(<target> <library file> [<dependency>...])
function(tallyfern_web_library target file)
  if(NOT EXISTS "${TALLYFERN_WEB_PREFIX}/lib/${file}")
    message(FATAL_ERROR "${TALLYFERN_WEB_PREFIX}/lib/${file} is missing: scripts/web builds it")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${TALLYFERN_WEB_PREFIX}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${TALLYFERN_WEB_PREFIX}/include;${TALLYFERN_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

tallyfern_web_library(PkgConfig::SDL2 libSDL2.a)
tallyfern_web_library(tallyfern_web_freetype libfreetype.a)
tallyfern_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a PkgConfig::SDL2 tallyfern_web_freetype)
tallyfern_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a PkgConfig::SDL2)
tallyfern_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a PkgConfig::SDL2)
tallyfern_web_library(PkgConfig::IMGUI libimgui.a)
set_property(TARGET PkgConfig::IMGUI APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  "${TALLYFERN_WEB_PREFIX}/include/imgui")
set(IMGUI_INCLUDEDIR "${TALLYFERN_WEB_PREFIX}/include/imgui")
set(IMGUI_SDLRENDERER_SOURCE "${TALLYFERN_WEB_PREFIX}/include/imgui/backends/imgui_impl_sdlrenderer.cpp")

find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)

# libc++ 13's gaps, filled in one place (web/compat); exceptions on, as the game catches them.
add_compile_options(-fexceptions "SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/libcxx13.h")
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")
add_link_options(-fexceptions)

# tallyfern_web_link(<target>): the browser program: its JS glue, the assets and the font in one data file.
function(tallyfern_web_link target)
  set(glue "${PROJECT_SOURCE_DIR}/web/pre.js" "${PROJECT_SOURCE_DIR}/web/library.js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0 -lidbfs.js
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['allocateUTF8OnStack','FS']"
    # SDL's audio back end calls helpers of emscripten's that nothing else pulls in (named in a file: their
    # names start with a dollar sign, which the shell would take).
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-audio-helpers.json"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/library.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${TALLYFERN_WEB_FONT}@/fonts/tallyfern-sc.otf"
    "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/README.md")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${glue};${TALLYFERN_WEB_FONT}")
endfunction()
