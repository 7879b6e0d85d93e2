# The page that plays the game: build/web/vornik.html with its .js, .worker.js and .wasm. Included
# by ../CMakeLists.txt when building with Emscripten.
add_executable(vornik ${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp)
target_link_libraries(vornik PRIVATE vornik_game vornik_record vornik_version)
vornik_warnings(vornik)
set_target_properties(vornik PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(page_files ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js)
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
  --shell-file ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js)
# EM_ASM names its arguments $0, $1, ...: the documented way to reach the page from C++.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp PROPERTIES
                            COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
