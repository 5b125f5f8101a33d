# The page: lantern-letters.js and .wasm with the assets in a preloaded data file, beside the
# index.html, web manifest and service worker from web/ (copied by make web).
add_executable(lantern-letters src/main.cpp)
target_link_libraries(lantern-letters PRIVATE ll_app)
lantern_warnings(lantern-letters)
# The assets go into the data file packed by scripts/web-assets (smaller fonts, pictures and
# sounds that draw and sound the same; no notes for developers), from build-web/web-assets.
set(LANTERN_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets/Resources")
set(LANTERN_WEB_PACKED "${CMAKE_BINARY_DIR}/web-assets/Resources")
set(LANTERN_WEB_PACKED_STAMP "${CMAKE_BINARY_DIR}/web-assets.stamp")
file(GLOB_RECURSE LANTERN_WEB_ASSET_FILES CONFIGURE_DEPENDS "${LANTERN_WEB_ASSETS}/*")
add_custom_command(OUTPUT "${LANTERN_WEB_PACKED_STAMP}"
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-assets"
          "${LANTERN_WEB_ASSETS}" "${LANTERN_WEB_PACKED}"
  COMMAND ${CMAKE_COMMAND} -E touch "${LANTERN_WEB_PACKED_STAMP}"
  DEPENDS ${LANTERN_WEB_ASSET_FILES} "${CMAKE_SOURCE_DIR}/scripts/web-assets"
  COMMENT "Packing the assets for the page"
  VERBATIM)
add_custom_target(lantern-web-assets DEPENDS "${LANTERN_WEB_PACKED_STAMP}")
add_dependencies(lantern-letters lantern-web-assets)
target_link_options(lantern-letters PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS
  # SDL's audio asks for helpers of emscripten's library by name, which its link leaves out. Their
  # names start with "$", which does not survive the shell: they are read from a file.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.txt"
  "--preload-file=${LANTERN_WEB_PACKED}@/assets/Resources"
  # The saves in IndexedDB and the one-tab lock, set up before the game starts.
  "--pre-js=${CMAKE_SOURCE_DIR}/src/platform/store/web_storage.js")
set_property(TARGET lantern-letters APPEND PROPERTY LINK_DEPENDS "${LANTERN_WEB_PACKED_STAMP}"
             "${CMAKE_SOURCE_DIR}/src/platform/store/web_storage.js")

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

# The page's download in gzip bytes (program, data and loader), against its budget:
# `cmake --build build-web --target web-size`.
set(LANTERN_WEB_BUDGET 6000000 CACHE STRING "Largest download of the page (gzip bytes of .wasm, .data and .js)")
add_custom_target(web-size
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-size" "${CMAKE_BINARY_DIR}" --budget ${LANTERN_WEB_BUDGET}
  DEPENDS lantern-web-page
  USES_TERMINAL
  VERBATIM)
