# The page: lantern-letters.js and .wasm with the assets in a preloaded data file, beside the
# index.html, web manifest and service worker from web/ (copied by make web).
add_executable(lantern-letters src/main.cpp)
target_link_libraries(lantern-letters PRIVATE ll_app)
lantern_warnings(lantern-letters)
set(LANTERN_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets/Resources")
target_link_options(lantern-letters PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS
  # SDL's audio asks for helpers of emscripten's library by name, which its link leaves out. Their
  # names start with "$", which does not survive the shell: they are read from a file.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.txt"
  "--preload-file=${LANTERN_WEB_ASSETS}@/assets/Resources")
set_property(TARGET lantern-letters APPEND PROPERTY LINK_DEPENDS "${LANTERN_WEB_ASSETS}")

# The page's own files beside the program. The service worker's cache is named after a hash of the
# program and its data, so a new build replaces the offline copy.
set(LANTERN_WEB_DIR "${CMAKE_SOURCE_DIR}/web")
# Run at every build (it is quick), so an edit of web/ alone shows in build-web/ too.
add_custom_target(lantern-web-page ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${LANTERN_WEB_DIR} -DOUT=${CMAKE_BINARY_DIR}
          -DICON_PNG=${CMAKE_SOURCE_DIR}/packaging/icons/256.png
          -DICON_PNG_LARGE=${CMAKE_SOURCE_DIR}/packaging/icons/512.png
          -DICON_SVG=${CMAKE_SOURCE_DIR}/packaging/com.lanternhub.letters.svg
          -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  VERBATIM)
add_dependencies(lantern-web-page lantern-letters)
