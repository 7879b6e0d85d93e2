# Sourced, never run: a virtual X server for the scripts that need a real window.
#   start_virtual_display FOLDER SCREEN [Xvfb options...]
# starts Xvfb with a display number it picks itself (-displayfd), so it never lands on a server
# that has the number already, and exports DISPLAY once the server takes clients; the server's
# process id is in $virtual_display_pid (the caller ends it). A loaded machine can take many
# seconds to bring a server up, so each wait is long and ends as soon as the number comes; a
# server that dies or stays silent is started again, and what it said is shown. Gives 1 when no
# server came up in three tries.
virtual_display_pid=
start_virtual_display() {
  local folder=$1 screen=$2 attempt i
  shift 2
  for attempt in 1 2 3; do
    rm -f "$folder/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$folder/display" \
      >"$folder/xvfb.log" 2>&1 &
    virtual_display_pid=$!
    for ((i = 0; i < 600; i++)); do
      if [ -s "$folder/display" ]; then
        DISPLAY=:$(cat "$folder/display")
        export DISPLAY
        return 0
      fi
      kill -0 "$virtual_display_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$virtual_display_pid" 2>/dev/null
    wait "$virtual_display_pid" 2>/dev/null
    echo "Xvfb gave no display (attempt $attempt):" >&2
    cat "$folder/xvfb.log" >&2
  done
  virtual_display_pid=
  return 1
}
