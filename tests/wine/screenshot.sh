#!/usr/bin/env bash
# Renders Setup.exe's window under Wine on a virtual display to PNG files,
# at 96 and at 144 DPI, for a person to look at.
#   screenshot.sh SETUP.EXE DATA.dat OUT_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1"); data=$(realpath "$2"); out=$(realpath -m "$3")
mkdir -p "$out"

for dpi in 96 144; do
  state=$out/wine-$dpi
  run=$out/run-$dpi
  rm -rf "$run"; mkdir -p "$run"
  cp "$setup" "$data" "$run/"
  export SETUP_WINE_STATE=$state SETUP_WINE_DPI=$dpi SETUP_WINE_BUILD=$out
  unset DISPLAY
  "$here/wine-run" --start "$out"
  export DISPLAY=:$(cat "$state/display")
  "$here/wine-run" "$run/$(basename "$setup")" >/dev/null 2>&1 &
  for _ in $(seq 100); do
    geometry=$(xwininfo -root -tree | grep -i '("setup.exe"' | grep -v 'Default IME' | head -1 || true)
    [ -n "$geometry" ] && break
    sleep 0.1
  done
  sleep 1  # let it paint
  size=$(echo "$geometry" | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | head -1)
  import -window root -crop "$size" +repage "$out/setup-$dpi-dpi.png"
  echo "$out/setup-$dpi-dpi.png ($size)"
  "$here/wine-run" --stop "$out"
  rm -rf "$run"
done
