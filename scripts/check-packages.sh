#!/usr/bin/env bash
# Checks that scripts/install-deps.sh names every Debian package that a build tree uses, so that
# the README's commands also work on a machine nobody prepared (a Debian 12 minbase root).
#   check-packages.sh BUILD_DIR [TRACE_LOG...]
#
# A package counts when it is listed, is part of a minbase system (Essential or Priority
# required), or is pulled in by those through Depends or Pre-Depends; Recommends and Suggests
# do not count, since the install script installs without them. Three kinds of files must each
# belong to such a package:
#   - every library a link line names (`-lNAME` as the linker finds it, or a library path);
#   - every program CMake found when it configured the tree, and every program a test script
#     looks for with `command -v` before it runs;
#   - every file the programs opened and every program they started in the given strace logs
#     (`strace -f -z -e trace=openat,execve`): fonts, plugins, translations, dlopen()ed
#     libraries, helper programs. Files no package owns there (caches) are not counted.
# A machine with more packages than the list passes the build and the tests all the same; this
# check fails there too, naming the file and the package that is missing from the list.
set -euo pipefail
trap 'echo "check-packages.sh: a step failed at line $LINENO" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: check-packages.sh BUILD_DIR [TRACE_LOG...]}
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- The packages that count ----------------------------------------------------------------
bash "$here/install-deps.sh" --list >"$work/listed"
awk -v listed="$work/listed" '
  BEGIN { while ((getline p < listed) > 0) root[p] = 1 }
  function strip(d) { sub(/[ \t]*\(.*$/, "", d); sub(/:.*$/, "", d); gsub(/[ \t]/, "", d); return d }
  /^Package:/ { pkg = $2; installed = 0; essential = 0; required = 0; deps = ""; provides = "" }
  /^Status:/ { installed = ($0 ~ / installed$/) }
  /^Essential: yes/ { essential = 1 }
  /^Priority: required/ { required = 1 }
  /^(Depends|Pre-Depends):/ { sub(/^[^:]*:/, ""); deps = deps "," $0 }
  /^Provides:/ { sub(/^[^:]*:/, ""); provides = $0 }
  /^$/ { finish() }
  END { finish(); closure() }
  function finish(   n, i, a) {
    if (pkg == "" || !installed) { pkg = ""; return }
    have[pkg] = 1
    depends[pkg] = deps
    n = split(provides, a, ",")
    for (i = 1; i <= n; i++) providers[strip(a[i])] = providers[strip(a[i])] " " pkg
    if (essential || required) root[pkg] = 1
    pkg = ""
  }
  # Walks Depends and Pre-Depends from the roots; of alternatives and virtual packages, each
  # installed one counts, since apt may have chosen any of them.
  function closure(   p, queue, head, tail, n, i, a, m, j, b, k, c, name, o) {
    head = tail = 0
    for (p in root) if (p in have) { seen[p] = 1; queue[tail++] = p }
    while (head < tail) {
      p = queue[head++]
      n = split(depends[p], a, ",")
      for (i = 1; i <= n; i++) {
        m = split(a[i], b, "|")
        for (j = 1; j <= m; j++) {
          name = strip(b[j])
          o = (name in have) ? name : ""
          if (name in providers) o = o providers[name]
          k = split(o, c, " ")
          for (; k > 0; k--) if (!(c[k] in seen)) { seen[c[k]] = 1; queue[tail++] = c[k] }
        }
      }
    }
    for (p in seen) print p
    for (p in root) if (!(p in have)) print p > "/dev/stderr"
  }
' /var/lib/dpkg/status >"$work/counted" 2>"$work/not-installed"
if [ -s "$work/not-installed" ]; then
  echo "listed but not installed (run scripts/install-deps.sh): $(tr '\n' ' ' <"$work/not-installed")" >&2
  exit 1
fi

# --- The files the tree uses ----------------------------------------------------------------
# Link lines: the library files the linker resolves for each -lNAME, and library paths.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
ninja -C "$build" -t commands | grep -v -- ' -c ' | tr ' ' '\n' |
  grep -E '^-l[A-Za-z0-9_+.-]+$|^/.*\.(so[.0-9]*|a)$' | sort -u |
  while IFS= read -r item; do
    case "$item" in
      -l*)
        name=${item#-l}
        found=$("$cxx" -print-file-name="lib$name.so")
        [ "$found" = "lib$name.so" ] && found=$("$cxx" -print-file-name="lib$name.a")
        if [ "$found" = "lib$name.a" ]; then echo "link: $item: the linker finds no library" >&2; else
          echo "link $found"
        fi
        ;;
      "$build"/*) ;;
      *) echo "link $item" ;;
    esac
  done >"$work/used" 2>"$work/unfound"
# What CMake found: the programs the build and the tests run (its library finds show in the link
# lines when they are used at all).
sed -n 's/^[A-Za-z0-9_]*:FILEPATH=\(\/.*\)$/\1/p' "$build/CMakeCache.txt" |
  grep -E '^/(usr/)?s?bin/' | sed 's/^/cmake /' >>"$work/used"
# The programs a test looks for before it runs (and skips without): a skipped test on a machine
# nobody prepared hides a missing package as well as a failed one.
source=$(cd "$here/.." && pwd)
find "$source" \( -path "$source/build" -o -path "$source/build-*" -o -path "$source/.git" \) \
  -prune -o -path '*/tests/*.sh' -print0 |
  xargs -0 grep -hoE 'command -v "?[A-Za-z0-9_.+-]+|for tool in [A-Za-z0-9_.+ -]+' | sed -E 's/^(command -v "?|for tool in )//' | tr ' ' '\n' |
  grep . | sort -u | while IFS= read -r tool; do
    if found=$(command -v "$tool"); then echo "test $found"; else
      echo "test: $tool: not installed, so the tests that need it are skipped" >&2
    fi
  done >>"$work/used" 2>>"$work/unfound"
# What the programs opened and started at run time, but for files the C library reads only when
# they are there and that change nothing the programs show.
optional='^/usr/share/locale/locale\.alias$'
for log in "$@"; do
  sed -n -E 's/^[0-9]+ +(openat\(AT_FDCWD, |execve\()"([^"]*)".*/\2/p' "$log" |
    grep -E '^/(usr|lib|lib64|bin|sbin|etc)/' | grep -Ev "$optional" | sort -u |
    while IFS= read -r path; do [ -d "$path" ] || echo "run $path"; done
done | sort -u >>"$work/used"

# Each path as written (without . and ..), and where its symbolic links lead: a file may be owned
# under either name (libfoo.so of a -dev package, /usr/bin/cc of the alternatives).
sort -u "$work/used" | while read -r kind path; do
  echo "$kind $(realpath -s -m "$path") $(realpath -m "$path")"
done >"$work/paths"

# --- Who owns them ----------------------------------------------------------------------------
# dpkg's file lists, with /usr/lib, /usr/bin and /usr/sbin read as /lib, /bin and /sbin, since a
# merged-/usr system registers either form.
status=0
awk -v counted="$work/counted" -v used="$work/paths" '
  function key(p) { if (p ~ /^\/usr\/(lib|lib64|bin|sbin)\//) p = substr(p, 5); return p }
  BEGIN { while ((getline p < counted) > 0) ok[p] = 1 }
  FNR == 1 { pkg = FILENAME; sub(/^.*\//, "", pkg); sub(/\.list$/, "", pkg); sub(/:.*$/, "", pkg) }
  FILENAME != used { owner[key($0)] = owner[key($0)] " " pkg; next }
  { kind = $1; path = $2; o = owner[key(path)]
    if (o == "") o = owner[key($3)]
    if (o == "" && kind == "run") next
    if (o == "") { print kind ": " path ": no Debian package owns it"; bad = 1; next }
    n = split(o, a, " "); good = 0
    for (i = 1; i <= n; i++) if (a[i] in ok) good = 1
    if (!good) { print kind ": " path ": from" o ", which install-deps.sh neither lists nor pulls in"; bad = 1 }
  }
  END { exit bad }
' /var/lib/dpkg/info/*.list "$work/paths" || status=1
if [ -s "$work/unfound" ]; then
  cat "$work/unfound"
  status=1
fi
checked=$(wc -l <"$work/paths")
if [ "$status" -eq 0 ]; then
  echo "ok: $checked files of $(wc -l <"$work/listed") listed packages and their $(wc -l <"$work/counted") with dependencies"
else
  echo "FAILED: the files above come from packages scripts/install-deps.sh does not install" >&2
fi
exit "$status"
