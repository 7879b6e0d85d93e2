# The web face: the page's canvas, its input and WebAudio, pictures decoded at build time,
# the device folder kept in the page's storage.
set(vornik_web_os_sources web/picture_data.cpp web/page_storage.cpp)
set(vornik_web_host_sources web/page_window.cpp web/page_input.cpp web/page_sound.cpp)
