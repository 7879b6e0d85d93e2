# The OS layer's sources, file by file: what both faces share, and each face's own folder
# (<face>/sources.cmake); ../../CMakeLists.txt builds the shared ones with the chosen face's.
# No folder is swept by a glob, so a file is built only where it is named; and a .cpp named
# nowhere stops the configure, so a stray second back-end (a null_sound.cpp beside the sound
# output) can never be built, or chosen, unnoticed.
set(vornik_os_dir ${CMAKE_CURRENT_LIST_DIR})

# Threads and the clock, the registry, files and resources, the single-instance lock.
set(vornik_os_sources
    utf.cpp
    threads/clock.cpp threads/message_loop_link.cpp threads/sync.cpp
    registry/registry.cpp registry/registry_file.cpp registry/registry_text.cpp
    registry/registry_unicode.cpp
    files/device_folder.cpp files/file_replace.cpp files/resources.cpp
    instance/single_instance.cpp)
# Windows, the message loop and the frame handover, and sound bytes: the face-neutral half of the
# host library (the face adds its window, input and sound output).
set(vornik_host_sources
    window/window.cpp window/present.cpp window/host_window_frame.cpp window/display_layout.cpp
    window/frame_scaler.cpp
    sound/sound_bytes.cpp sound/wav.cpp)
# What the tests link to make the platform fail on purpose.
set(vornik_os_testing_sources testing/os_testing.cpp)

set(VORNIK_FACES desktop web)
foreach(face IN LISTS VORNIK_FACES)
  include(${vornik_os_dir}/${face}/sources.cmake)
endforeach()

# Every .cpp of the layer outside the tests is named above or by a face.
set(named ${vornik_os_sources} ${vornik_host_sources} ${vornik_os_testing_sources})
foreach(face IN LISTS VORNIK_FACES)
  list(APPEND named ${vornik_${face}_os_sources} ${vornik_${face}_host_sources})
endforeach()
# (Looked at again on every build; `cmake -P` runs the check alone, as its test does.)
if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB_RECURSE present RELATIVE ${vornik_os_dir} ${vornik_os_dir}/*.cpp)
else()
  file(GLOB_RECURSE present RELATIVE ${vornik_os_dir} CONFIGURE_DEPENDS ${vornik_os_dir}/*.cpp)
endif()
list(FILTER present EXCLUDE REGEX "(^|/)tests/")
list(REMOVE_ITEM present ${named})
if(present)
  list(JOIN present ", " stray)
  message(FATAL_ERROR "vornik/platform/os holds sources no face names: ${stray}. Name each in "
                      "platform/os/sources.cmake (shared) or its face's sources.cmake, or remove "
                      "it: a second back-end beside the first would be a silent choice.")
endif()

# The chosen face's files, absolute.
function(vornik_os_files out)
  list(TRANSFORM ARGN PREPEND ${vornik_os_dir}/)
  set(${out} ${ARGN} PARENT_SCOPE)
endfunction()
