#!/usr/bin/env bash
# Renders Setup.exe's window on a virtual display at 96 and at 144 DPI, for
# a person to look at.
#   screenshot.sh SETUP.EXE DATA.dat OUT_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1"); data=$(realpath "$2"); out=$(realpath -m "$3")

for dpi in 96 144; do
  run=$out/run-$dpi
  rm -rf "$run"; mkdir -p "$run"
  cp "$setup" "$data" "$run/"
  # Each DPI gets a Wine prefix of its own: the DPI is set when it is made.
  DISPLAY= SETUP_WINE_DPI=$dpi SETUP_WINE_STATE=$out/wine-$dpi \
    "$here/show-window.sh" "$run/$(basename "$setup")" "$out/setup-$dpi-dpi.png"
done
