# Sourced, never run: what every bash test of the programs as processes begins with.
#   source "<repository>/scripts/lib/process-test.sh"
# gives a fresh temporary folder $work, removed at exit after the commands given to at_exit;
# private_game_environment, which keeps the programs off the user's files, display and sound
# card; and check, which says "ok: WHAT" or "FAILED: WHAT" and counts, never stopping the checks
# after it (also under set -e). finish_checks prints the count and ends the script with
# status 1 when any check failed.

work=$(mktemp -d)
checks=0 failures=0
_at_exit=()
_end_test() {
  local _command
  for _command in "${_at_exit[@]}"; do eval "$_command" || true; done
  rm -rf "$work"
}
trap _end_test EXIT

# Runs COMMAND (a string, evaluated) at exit, before $work goes: ends what the test started.
at_exit() { _at_exit+=("$1"); }

# The game's device folder and runtime folder in $work, SDL without a display or a sound card.
private_game_environment() {
  export VORNIK_DEVICE_DIR=$work/device XDG_RUNTIME_DIR=$work/runtime SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# check WHAT CONDITION [FILE...]: evaluates CONDITION; when it fails, shows the FILEs (what a
# program said, say). Always gives 0: a failure is counted, and the checks after it still run.
check() {
  # Underscored names: CONDITION is evaluated here and may name the script's own variables.
  local _what=$1 _condition=$2 _file
  shift 2
  checks=$((checks + 1))
  if eval "$_condition"; then
    echo "ok: $_what"
    return 0
  fi
  echo "FAILED: $_what"
  failures=$((failures + 1))
  for _file in "$@"; do cat "$_file"; done
  return 0
}

# require WHAT CONDITION [FILE...]: a check the rest cannot do without; when it fails the script
# ends there.
require() {
  local _failed_before=$failures
  check "$@"
  [ "$failures" -eq "$_failed_before" ] || finish_checks
}

# waitFor LIMIT CONDITION: waits until CONDITION holds, looking every 50 ms, for at most LIMIT
# seconds; gives 1 when it never did.
waitFor() {
  local _limit=$1 _condition=$2 _i
  for ((_i = 0; _i < _limit * 20; _i++)); do
    eval "$_condition" && return 0
    sleep 0.05
  done
  return 1
}

finish_checks() {
  echo "$((checks - failures)) passed, $failures failed"
  [ "$failures" -eq 0 ] || exit 1
  exit 0
}
