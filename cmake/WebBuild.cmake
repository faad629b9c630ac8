# The browser build (Emscripten, `cmake --preset web`). Included from the top
# CMakeLists.txt when EMSCRIPTEN is set.
#
#   trijump_web_prepare()     before the libraries are found: glm and stb from
#                             folders that hold only them, flags, the assets
#   trijump_web_executable()  the web backend and the page's module, written
#                             with the page into <build>/site/
#
# The art, sounds and font come from a native build's copy of its assets
# packed for the page (TRIJUMP_WEB_ASSETS, default build/web-assets:
# tools/pack_web.cpp writes it, ./play builds it): JPEG and smaller
# pictures, Ogg Vorbis sounds, the font's own characters only. They go into
# trijump.data and are read from /assets in the page.

macro(trijump_web_prepare)
  # Given /usr/include, em++ would read the desktop C library's headers
  # instead of its own: glm through a folder holding only glm.
  find_path(TRIJUMP_HOST_GLM_DIR glm/glm.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(TRIJUMP_WEB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/web_include)
  file(MAKE_DIRECTORY ${TRIJUMP_WEB_INCLUDE_DIR})
  file(CREATE_LINK ${TRIJUMP_HOST_GLM_DIR}/glm ${TRIJUMP_WEB_INCLUDE_DIR}/glm SYMBOLIC)
  set(GLM_INCLUDE_DIR ${TRIJUMP_WEB_INCLUDE_DIR} CACHE PATH "glm, alone in its folder" FORCE)
  # Debian's stb folder holds only stb.
  find_path(TRIJUMP_HOST_STB_DIR stb_image.h PATHS /usr/include/stb /usr/local/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(STB_INCLUDE_DIR ${TRIJUMP_HOST_STB_DIR} CACHE PATH "stb" FORCE)

  # File errors are caught and logged: exception catching must be on.
  add_compile_options(-fexceptions)
  # Emscripten 3.1.6's libc++ has only the experimental coroutines, which
  # its clang calls deprecated on every co_await (platform/Compat.h).
  add_compile_options(-Wno-deprecated-experimental-coroutine)
  add_link_options(-fexceptions)
  # -Os ran several times slower per frame than -O2.
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

  set(TRIJUMP_WEB_ASSETS ${PROJECT_SOURCE_DIR}/build/web-assets CACHE PATH
    "A native build's assets (art, sounds, font) packed for the page")
  # Folders configured before the packed copy existed named the full-size
  # assets; they move to the packed copy.
  if(TRIJUMP_WEB_ASSETS STREQUAL "${PROJECT_SOURCE_DIR}/build/assets")
    set(TRIJUMP_WEB_ASSETS ${PROJECT_SOURCE_DIR}/build/web-assets CACHE PATH
      "A native build's assets (art, sounds, font) packed for the page" FORCE)
  endif()
  if(NOT EXISTS ${TRIJUMP_WEB_ASSETS}/fonts/DejaVuSans.ttf)
    message(FATAL_ERROR "the web build packs a native build's assets, and ${TRIJUMP_WEB_ASSETS} has none: "
      "build the native version first (./play --web does), or give -DTRIJUMP_WEB_ASSETS=<its web-assets folder>")
  endif()
  # Beside the assets, not in them: the page serves the icons, the game never loads them.
  set(TRIJUMP_WEB_ICONS ${TRIJUMP_WEB_ASSETS}/../icons CACHE PATH "The page's icons, icon-192.png and icon-512.png")
endmacro()

function(trijump_web_executable)
  file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/backends/web/*.cpp)
  add_library(trijump_web STATIC ${web_sources})
  target_link_libraries(trijump_web PUBLIC trijump_platform trijump_backend_common PRIVATE trijump_warnings)

  set(site ${CMAKE_BINARY_DIR}/site)
  add_executable(trijump ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp)
  target_link_libraries(trijump PRIVATE trijump_app trijump_game trijump_warnings)
  set_target_properties(trijump PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(trijump PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    -lidbfs.js
    "SHELL:--preload-file ${TRIJUMP_WEB_ASSETS}@/assets")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${TRIJUMP_WEB_ASSETS}/*)
  set_property(TARGET trijump APPEND PROPERTY LINK_DEPENDS ${asset_files})

  if(EXISTS ${TRIJUMP_WEB_ICONS}/icon-192.png)
    include(${PROJECT_SOURCE_DIR}/cmake/WebShell.cmake)
    trijump_web_shell(trijump ${site} ${TRIJUMP_WEB_ICONS})
  else()
    # Without icons the page still plays; it is not installable.
    message(WARNING "no page icons in ${TRIJUMP_WEB_ICONS}: the page is copied without them")
    add_custom_command(TARGET trijump POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html
              ${PROJECT_SOURCE_DIR}/web/style.css ${PROJECT_SOURCE_DIR}/web/shell.js ${site}
      VERBATIM)
  endif()
endfunction()
