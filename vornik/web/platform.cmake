# The web edition's resources and OS layer. Included by ../CMakeLists.txt when building with
# Emscripten; defines vornik_resources, vornik_os and vornik_window as the desktop build does.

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

# The OS layer as on the desktop, except PNG files (decoded at build time) and keeping the device
# folder (IndexedDB): platform/os/web has the page's own of those.
vornik_library(vornik_os platform/os platform/os/threads platform/os/registry platform/os/files
               platform/os/instance)
get_target_property(os_sources vornik_os SOURCES)
list(FILTER os_sources EXCLUDE REGEX "/files/(png_image|persist_local)\\.cpp$")
set_property(TARGET vornik_os PROPERTY SOURCES ${os_sources}
             ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/web/picture_data.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/web/page_storage.cpp)
target_link_libraries(vornik_os PUBLIC vornik_resources)
# EM_ASM names its arguments $0, $1, ...: the documented way to reach the page from C++.
set(page_asm_sources ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/web/page_storage.cpp)

# The page's half of the platform: the message queue and frame handover shared with the desktop,
# the canvas, input and WebAudio of platform/os/web.
add_library(vornik_page_platform STATIC
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/web/page_window.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/web/page_input.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/web/page_sound.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/window/desktop_window_frame.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/window/window.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/window/present.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/window/display_layout.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/window/frame_scaler.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/sound/sound_bytes.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/platform/os/sound/wav.cpp)
target_include_directories(vornik_page_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
vornik_warnings(vornik_page_platform)
target_compile_options(vornik_page_platform PRIVATE -Wno-dollar-in-identifier-extension)
set_source_files_properties(${page_asm_sources} PROPERTIES
                            COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
target_link_libraries(vornik_page_platform PUBLIC vornik_os)
set(vornik_window vornik_page_platform)
