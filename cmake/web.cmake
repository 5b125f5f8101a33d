# Libraries of the browser build, from the prefix scripts/web-deps fills (LANTERN_WEB_PREFIX).
if(NOT LANTERN_WEB_PREFIX OR NOT EXISTS "${LANTERN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "LANTERN_WEB_PREFIX must name the folder scripts/web-deps prints (make web sets it)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${LANTERN_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${LANTERN_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${LANTERN_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The page downloads the whole program: it is built for size, and linked whole (link-time
# optimisation), so what the game never calls goes.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_compile_options(-flto)
add_link_options(-flto)

# Exceptions are caught in the game's code (bad JSON, a damaged store): emscripten leaves catching
# out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The routines hand control from one coroutine to the next with tail calls.
add_compile_options(-mtail-call)
# Its compiler reads the coroutine traits from std::experimental and says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

# A new prefix (scripts/web-deps rebuilt the libraries under a new key) must not keep the packages
# found in the old one.
if(NOT "${LANTERN_WEB_PREFIX}" STREQUAL "${LANTERN_WEB_PREFIX_USED}")
  unset(fmt_DIR CACHE)
  unset(spdlog_DIR CACHE)
  set(LANTERN_WEB_PREFIX_USED "${LANTERN_WEB_PREFIX}" CACHE INTERNAL "The prefix the packages were found in")
endif()
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)

function(lantern_web_library name)
  cmake_parse_arguments(L "" "" "LIBS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE "${LANTERN_WEB_PREFIX}/include")
  set(files "")
  foreach(lib ${L_LIBS})
    list(APPEND files "${LANTERN_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${files} ${L_DEPS})
endfunction()

lantern_web_library(ZLIB::ZLIB LIBS z)
lantern_web_library(SQLite::SQLite3 LIBS sqlite3)
lantern_web_library(PkgConfig::LIBZIP LIBS zip DEPS ZLIB::ZLIB)
lantern_web_library(lantern_web_png LIBS png16 DEPS ZLIB::ZLIB)
lantern_web_library(lantern_web_freetype LIBS freetype DEPS ZLIB::ZLIB)
lantern_web_library(PkgConfig::SDL2 LIBS SDL2_image SDL2_ttf SDL2_mixer SDL2
                    DEPS lantern_web_png lantern_web_freetype)
target_include_directories(PkgConfig::SDL2 INTERFACE "${LANTERN_WEB_PREFIX}/include/SDL2")
# Header-only, copied from the system's packages.
lantern_web_library(nlohmann_json::nlohmann_json)
lantern_web_library(CLI11::CLI11)
# One thread in the page, no libcurl, no D-Bus: these name nothing there.
if(NOT TARGET Threads::Threads)
  lantern_web_library(Threads::Threads)
endif()
lantern_web_library(CURL::libcurl)
lantern_web_library(PkgConfig::DBUS)
lantern_web_library(PkgConfig::ALSA)
set(LANTERN_SKIP_SOURCES src/platform/net/curl_http.cpp src/platform/device/notifications_dbus.cpp)
add_link_options(-sFETCH=1)
