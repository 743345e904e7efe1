# The browser build: emscripten's toolchain with the wasm libraries that
# scripts/build-web built under ZORVELL_WEB_DEPS (prefix/ for the compiled
# ones, headers/ for the header-only ones copied from the -dev packages).
# Defines the same target names the desktop's find_package calls give.

if(NOT ZORVELL_WEB_DEPS)
  message(FATAL_ERROR "the browser build is made by scripts/build-web (ZORVELL_WEB_DEPS not set)")
endif()
set(web_prefix ${ZORVELL_WEB_DEPS}/prefix)
# Sequences hand over with symmetric transfer: without wasm tail calls each
# hand-over would grow the stack. clang 14 names its coroutine types
# experimental and warns that they go in 15 (see engine/core/StdCompat.h).
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
set(web_headers ${ZORVELL_WEB_DEPS}/headers)

function(zorvell_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs ${web_prefix}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

zorvell_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${web_prefix}/include/SDL2)
zorvell_web_library(freetype LIBS libfreetype.a)
zorvell_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a INCLUDES ${web_prefix}/include/SDL2)
zorvell_web_library(SDL2_image::SDL2_image LIBS libSDL2_image.a INCLUDES ${web_prefix}/include/SDL2)
zorvell_web_library(box2d::box2d LIBS libbox2d.a INCLUDES ${web_prefix}/include)
zorvell_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${web_prefix}/include)
# Header-only: only their own folders (never /usr/include as a whole).
zorvell_web_library(glm::glm INCLUDES ${web_headers})
zorvell_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
zorvell_web_library(CLI11::CLI11 INCLUDES ${web_headers})
zorvell_web_library(spdlog::spdlog INCLUDES ${web_headers} DEFINES "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
# No threads in the browser build; the name is kept for the libraries that ask for it.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The page loads build/web/zorvell.js (our own index.html, not emscripten's
# shell), zorvell.wasm and zorvell.data (the assets, at /assets).
set(ZORVELL_WEB_OUT ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the site is written")
# The fonts the desktop finds in fonts-dejavu-core, at the same path in the page's files.
set(ZORVELL_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of DejaVuSans.ttf")

option(ZORVELL_WEB_ASSERTIONS "Emscripten's run-time checks (larger, slower; for finding faults)" OFF)

function(zorvell_web_executable)
  add_executable(zorvell ${CMAKE_SOURCE_DIR}/src/app/web/main.cpp)
  target_link_libraries(zorvell PRIVATE app)
  set_target_properties(zorvell PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZORVELL_WEB_OUT} SUFFIX ".js")
  set(web ${CMAKE_SOURCE_DIR}/web)
  target_link_options(zorvell PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -sFORCE_FILESYSTEM=1
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,callMain -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    --pre-js ${web}/pre.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${ZORVELL_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${ZORVELL_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  if(ZORVELL_WEB_ASSERTIONS)
    target_link_options(zorvell PRIVATE -sASSERTIONS=1)
  endif()
  set_property(TARGET zorvell APPEND PROPERTY LINK_DEPENDS ${web}/pre.js)
  add_custom_command(TARGET zorvell POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html ${ZORVELL_WEB_OUT}/index.html
    VERBATIM)
endfunction()
