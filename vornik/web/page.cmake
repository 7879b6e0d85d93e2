# The page that plays the game: build/web/vornik.html with its .js, .worker.js and .wasm, and the
# files that let any static host serve it (loader, service worker, manifest, icons; see
# web/page_files.py). Included by ../CMakeLists.txt when building with Emscripten.
add_executable(vornik ${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp)
target_link_libraries(vornik PRIVATE vornik_game vornik_record vornik_version)
vornik_warnings(vornik)
set_target_properties(vornik PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(page_files ${CMAKE_CURRENT_SOURCE_DIR}/web/page.html ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js
               ${CMAKE_CURRENT_SOURCE_DIR}/web/page_controls.js)
set_property(TARGET vornik APPEND PROPERTY LINK_DEPENDS ${page_files})
target_link_options(vornik PRIVATE
  # main() on a worker, where the message loop may block; a few workers ready for the game's
  # threads (the frame thread and its helpers), so none waits for the page to make one.
  -sPROXY_TO_PTHREAD -sPTHREAD_POOL_SIZE=4
  # A fixed memory: growing shared memory would slow every access from JavaScript.
  -sINITIAL_MEMORY=64MB
  -lidbfs.js
  -sENVIRONMENT=web,worker
  # The page is small and readable as it is; Debian's Emscripten cannot run its HTML minifier.
  -sMINIFY_HTML=0
  --shell-file ${CMAKE_CURRENT_SOURCE_DIR}/web/page.html
  # SHELL: each, or CMake would take the second --pre-js for a repeat and drop it.
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page_controls.js")
# EM_ASM names its arguments $0, $1, ...: the documented way to reach the page from C++.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp PROPERTIES
                            COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

# The rest of the folder, made again whenever the page is linked or one of its sources changes.
set(bundle_sources web/bundle_page.py web/page_files.py web/boot.js web/service_worker.js
                   web/folder_index.html web/vornik.webmanifest resources/icon/vornik-192.png
                   resources/icon/vornik-512.png)
list(TRANSFORM bundle_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
set(bundle_outputs index.html vornik-boot.js vornik-sw.js vornik.webmanifest vornik-192.png
                   vornik-512.png vornik.js.gz vornik.wasm.gz)
list(TRANSFORM bundle_outputs PREPEND ${CMAKE_BINARY_DIR}/)
if(VORNIK_WEB_SIMD)
  set(page_simd 1)
else()
  set(page_simd 0)
endif()
add_custom_command(
  OUTPUT ${bundle_outputs}
  COMMAND ${VORNIK_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/bundle_page.py
          ${CMAKE_CURRENT_SOURCE_DIR}/web ${CMAKE_BINARY_DIR} ${page_simd}
  DEPENDS vornik ${bundle_sources}
  COMMENT "Completing the page's folder: loader, service worker, manifest, compressed copies")
add_custom_target(vornik_page_folder ALL DEPENDS ${bundle_outputs})
