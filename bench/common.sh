# The benchmarks' common ground, sourced by run.sh and huge.sh: the
# programs they time, the scratch space, Wine with one prefix, display and
# wineserver for the whole run (start_wine), and one measured installation.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
scratch=${SETUP_BENCH_DIR:-/var/tmp/setup-bench}
packer=$repo/build/native/tools/packer/packer
setup=$repo/build/windows/src/installer/Setup.exe
driver=$repo/build/windows/bench/bench_driver.exe
empty=$repo/build/windows/bench/empty_window.exe
wine_run=$repo/tests/wine/wine-run
mkdir -p "$scratch"

now() { date +%s.%N; }
record() { echo "$1 $2 $3" >> "$results"; }  # record CASE METRIC VALUE; the caller sets results
# values CASE METRIC: one a round, in round order
values() { grep "^$1 $2 " "$results" | awk '{print $3}'; }
median() { values "$1" "$2" | sort -g | awk '{v[NR]=$1} END {if (NR) print (NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2)}'; }
# range: the median [min-max] of the numbers on its input
range() { sort -g | awk '{v[NR]=$1} END {if (NR) printf "%.2f [%.2f-%.2f]", (NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2), v[1], v[NR]; else print "-"}'; }

# paired CASE A B: the ratios A/B of each round, as range prints them
paired() { paste <(values "$1" "$2") <(values "$1" "$3") | awk 'NF == 2 && $2 > 0 {print $1 / $2}' | range; }

# Debian's nsis, installed when it is missing.
need_peer_compiler() {
  command -v makensis >/dev/null && return
  echo "== installing nsis (the peer installer)"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q nsis >/dev/null
}

# make_peer FOLDER OUT.exe COMPRESSION: the peer, a silent 64-bit NSIS
# installer of FOLDER's files; COMPRESSION is its script's line for it
# ("SetCompress off", "SetCompressor /SOLID lzma"...).
make_peer() {
  cat > "$scratch/peer.nsi" <<NSI
Unicode true
Target amd64-unicode
$3
SilentInstall silent
RequestExecutionLevel user
OutFile "$2"
InstallDir "C:\peer"
Section
  SetOutPath "\$INSTDIR"
  File /r "$1/*"
SectionEnd
NSI
  makensis -V1 "$scratch/peer.nsi" >/dev/null
}

start_wine() {
  export SETUP_WINE_STATE=$scratch/wine SETUP_WINE_BUILD=$scratch
  unset DISPLAY
  "$wine_run" --start "$scratch"
  export DISPLAY=:$(cat "$SETUP_WINE_STATE/display")
  trap '"$wine_run" --stop "$scratch"' EXIT
  # Wine's desktop process quits a second after the last window: keep one.
  "$wine_run" "$empty" >/dev/null 2>&1 &
  sleep 1
}

winpath() { echo "Z:$1" | tr / '\\'; }
linux_pid_of() {  # the newest Linux process running a program of this file name
  pgrep -n -x "$1"
}
status_kib() {  # status_kib PID FIELD
  awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status" 2>/dev/null || true
}

# Every program meets the same machine: its own input just read (the host
# evicts idle file pages after a while, and reading them back takes memory
# the next writer would otherwise have had) and no earlier writes pending.
prepare() {
  local input
  for input in "$@"; do
    [ -e "$input" ] || continue
    find "$input" -type f -exec cat {} + > /dev/null
  done
  sync
}

driver_value() { sed -n "s/^$1=//p" "$scratch/driver.out" | tr -d '\r'; }  # driver_value KEY

# Installs with SETUP (a program named Setup.exe) into TARGET through the
# driver, which presses Install once the window is ready; sets ours (the
# seconds from the press to exit), startup (ms), idle and peak (KiB of
# resident memory before the press, and at most).
#   measure_install SETUP TARGET
measure_install() {
  local signals=$scratch/signals driver_pid pid hwm
  rm -rf "$signals"; mkdir -p "$signals"
  "$wine_run" "$driver" install "$1" "$2" "$signals" > "$scratch/driver.out" 2>&1 &
  driver_pid=$!
  while [ ! -e "$signals/ready" ]; do
    kill -0 "$driver_pid" 2>/dev/null || { cat "$scratch/driver.out"; echo "bench: the driver failed" >&2; exit 1; }
    sleep 0.01
  done
  pid=$(linux_pid_of Setup.exe)
  idle=$(status_kib "$pid" VmRSS)
  peak=$idle
  touch "$signals/go"
  while kill -0 "$pid" 2>/dev/null; do
    hwm=$(status_kib "$pid" VmHWM); [ -n "$hwm" ] && peak=$hwm
    sleep 0.02
  done
  wait "$driver_pid"
  ours=$(driver_value install_s)
  startup=$(driver_value startup_ms)
}
