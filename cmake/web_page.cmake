# Writes the page's files into OUT (run after each link of the browser build). The service
# worker's build id is a hash of everything it caches, so any change to the program, its data or
# the page gives players a fresh offline copy.
set(id_text "")
foreach(f "${OUT}/lantern-letters.js" "${OUT}/lantern-letters.wasm" "${OUT}/lantern-letters.data"
          "${SRC}/index.html" "${SRC}/manifest.webmanifest" "${SRC}/sw.js" "${ICON_PNG}" "${ICON_PNG_LARGE}" "${ICON_SVG}")
  file(SHA256 "${f}" h)
  string(APPEND id_text "${h}")
endforeach()
string(SHA256 LANTERN_WEB_BUILD_ID "${id_text}")
string(SUBSTRING "${LANTERN_WEB_BUILD_ID}" 0 16 LANTERN_WEB_BUILD_ID)
configure_file("${SRC}/sw.js" "${OUT}/sw.js" @ONLY)
configure_file("${SRC}/index.html" "${OUT}/index.html" COPYONLY)
configure_file("${SRC}/manifest.webmanifest" "${OUT}/manifest.webmanifest" COPYONLY)
configure_file("${ICON_PNG}" "${OUT}/icon-256.png" COPYONLY)
configure_file("${ICON_PNG_LARGE}" "${OUT}/icon-512.png" COPYONLY)
configure_file("${ICON_SVG}" "${OUT}/icon.svg" COPYONLY)
