# lantern_module(NAME DIR [DEPS other modules] [LIBS libraries])
#
# Every folder of game or engine code is one static library, ll_NAME, made of the .cpp files in DIR.
# Its tests are the .cpp files under tests/<DIR without the src/ prefix>, built into the program
# tests_NAME and registered with CTest. Keeping folders apart lets one part build and test while
# another is half-written.

set(LANTERN_ALL_MODULES "" CACHE INTERNAL "")

function(lantern_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LANTERN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(LANTERN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(LANTERN_FUZZ)
    # Clang 14 cannot emit a coroutine that has both coverage counters and the prologue data of
    # UBSan's function-type check ("Cannot represent a difference across sections"); the fuzz
    # build leaves that one check out.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()

# The thread-sanitizer build (make tsan) builds only the SDK bridge's test program.
option(LANTERN_TSAN "Build with the thread sanitizer" OFF)
if(LANTERN_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

function(lantern_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # Files of one backend that another build leaves out (the browser has no libcurl or D-Bus).
  foreach(skip ${LANTERN_SKIP_SOURCES})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${skip})
  endforeach()
  if(NOT sources)
    # A folder that has no code yet still gets a target, so others may already name it.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(ll_${name} STATIC ${sources})
  target_include_directories(ll_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  # build_config.h: version, asset password and source asset folder.
  target_include_directories(ll_${name} PUBLIC ${CMAKE_BINARY_DIR}/generated)
  set(deps "")
  foreach(d ${M_DEPS})
    list(APPEND deps ll_${d})
  endforeach()
  target_link_libraries(ll_${name} PUBLIC ${deps} ${M_LIBS} fmt::fmt spdlog::spdlog nlohmann_json::nlohmann_json)
  lantern_warnings(ll_${name})
  set(LANTERN_ALL_MODULES ${LANTERN_ALL_MODULES} ll_${name} CACHE INTERNAL "")

  string(REGEX REPLACE "^src/" "" testdir ${dir})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${testdir}/*.cpp)
  if(tests AND NOT EMSCRIPTEN)
    add_executable(tests_${name} ${tests})
    target_link_libraries(tests_${name} PRIVATE ll_${name} GTest::gtest_main GTest::gmock)
    target_include_directories(tests_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    lantern_warnings(tests_${name})
    gtest_discover_tests(tests_${name} NO_PRETTY_VALUES
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      # A test that hangs fails after five minutes instead of holding the whole run for CTest's
      # default 25.
      PROPERTIES ENVIRONMENT "LANTERN_BUILD_DIR=${CMAKE_BINARY_DIR}" TIMEOUT 300
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
