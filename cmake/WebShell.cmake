# The page around the web build's module: web/'s files and the icons copied
# into the build's output folder after every link, and sw.js written last,
# listing every file that is there then (cmake/StampServiceWorker.cmake).
#
#   trijump_web_shell(<target> <output folder> <icons folder>)
#
# The page loads the module as trijump.js from the same folder.

set(TRIJUMP_WEB_SHELL_DIR ${CMAKE_CURRENT_LIST_DIR}/../web)
set(TRIJUMP_WEB_SHELL_FILES index.html style.css shell.js manifest.webmanifest)

function(trijump_web_shell target outdir icons)
  set(copies)
  foreach(f IN LISTS TRIJUMP_WEB_SHELL_FILES)
    list(APPEND copies ${TRIJUMP_WEB_SHELL_DIR}/${f})
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${copies} ${outdir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${icons}/icon-192.png ${icons}/icon-512.png ${outdir}
    COMMAND ${CMAKE_COMMAND} -DDIR=${outdir} -DTEMPLATE=${TRIJUMP_WEB_SHELL_DIR}/sw.js.in
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/StampServiceWorker.cmake
    COMMENT "Copying the page, its icons and its offline worker"
    VERBATIM)
  # The shell's files change without the module relinking.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${copies} ${TRIJUMP_WEB_SHELL_DIR}/sw.js.in)
endfunction()
