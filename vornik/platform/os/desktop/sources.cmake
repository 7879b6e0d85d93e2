# The desktop face: a window, input and audio through SDL, PNG through libpng, files straight on
# the local disk.
set(vornik_desktop_os_sources desktop/png_image.cpp desktop/persist_local.cpp)
set(vornik_desktop_host_sources
    desktop/desktop_window.cpp desktop/desktop_input.cpp desktop/icon_set.cpp
    desktop/window_placement.cpp desktop/desktop_sound.cpp desktop/quiet_audio.cpp)
