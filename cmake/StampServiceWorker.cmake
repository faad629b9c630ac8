# Writes a web build's sw.js from web/sw.js.in: the list of every file in
# the build folder, and a cache name made from their contents, so that any
# change to any file makes a new worker and a new cache.
#
#   cmake -DDIR=<build folder> -DTEMPLATE=<sw.js.in> -P StampServiceWorker.cmake

if(NOT DIR OR NOT TEMPLATE)
  message(FATAL_ERROR "StampServiceWorker.cmake: give -DDIR=<build folder> -DTEMPLATE=<sw.js.in>")
endif()
file(GLOB_RECURSE files RELATIVE ${DIR} LIST_DIRECTORIES false ${DIR}/*)
list(FILTER files EXCLUDE REGEX "^sw\\.js$")
list(FILTER files EXCLUDE REGEX "(^|/)\\.")  # no hidden files
list(SORT files)
set(digests "")
set(TRIJUMP_BUILD_FILES "'./'")
foreach(f IN LISTS files)
  file(SHA256 ${DIR}/${f} digest)
  string(APPEND digests "${f} ${digest}\n")
  string(APPEND TRIJUMP_BUILD_FILES ", '${f}'")
endforeach()
string(SHA256 TRIJUMP_BUILD_HASH "${digests}")
string(SUBSTRING "${TRIJUMP_BUILD_HASH}" 0 16 TRIJUMP_BUILD_HASH)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
