# The web edition's resources and OS layer. Included by ../CMakeLists.txt when building with
# Emscripten; defines vornik_resources, vornik_os and vornik_host as the desktop build does.

# Debian's python3, which has python3-png: the page has no PNG decoder, so pictures are decoded
# at build time.
find_program(VORNIK_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
set(VORNIK_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/resources/manifest.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORNIK_MANIFEST})
file(STRINGS ${VORNIK_MANIFEST} manifest_lines REGEX "^[A-Za-z0-9_]+[ \t]+[0-9]+[ \t]+")
set(resource_files "")
foreach(line IN LISTS manifest_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX REPLACE "^[A-Za-z0-9_]+[ \t]+[0-9]+[ \t]+" "" name "${line}")
  string(STRIP "${name}" name)
  list(APPEND resource_files ${CMAKE_CURRENT_SOURCE_DIR}/resources/${name})
endforeach()
set(embed_script ${CMAKE_CURRENT_SOURCE_DIR}/web/embed_resources.py)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/resource_table.cpp
  COMMAND ${VORNIK_PYTHON} ${embed_script} ${VORNIK_MANIFEST}
          ${CMAKE_CURRENT_BINARY_DIR}/resource_table.cpp
  DEPENDS ${embed_script} ${VORNIK_MANIFEST} ${resource_files}
  COMMENT "Decoding and embedding the game's resources")
add_library(vornik_resources STATIC ${CMAKE_CURRENT_BINARY_DIR}/resource_table.cpp)
target_include_directories(vornik_resources PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

# Threads need a cross-origin isolated page (scripts/web.sh serves it so); every object is built
# for them.
add_compile_options(-pthread)
add_link_options(-pthread)
# WebAssembly's fixed-width SIMD, so the loops that run in vectors natively (the frame's blending,
# the picture's colour conversion) do here too; every major browser has run it since 2021, and the
# page's loader says so to one that does not (web/boot.js).
option(VORNIK_WEB_SIMD "Build the page with WebAssembly SIMD" ON)
if(VORNIK_WEB_SIMD)
  add_compile_options(-msimd128)
endif()

# The OS layer and its host half with the web face's files (platform/os/web/sources.cmake): the
# page's canvas, input and WebAudio, pictures decoded at build time, the device folder in the
# page's storage (IndexedDB).
add_library(vornik_os STATIC ${os_sources})
target_include_directories(vornik_os PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
vornik_warnings(vornik_os)
target_link_libraries(vornik_os PUBLIC vornik_resources)
add_library(vornik_host STATIC ${host_sources})
target_include_directories(vornik_host PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
vornik_warnings(vornik_host)
# EM_ASM names its arguments $0, $1, ...: the documented way to reach the page from C++.
target_compile_options(vornik_host PRIVATE -Wno-dollar-in-identifier-extension)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/platform/os/web/page_storage.cpp PROPERTIES
                            COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
target_link_libraries(vornik_host PUBLIC vornik_os)
