#!/usr/bin/env bash
# Pictures of the uninstaller's question and of its progress in English,
# German, Japanese and Arabic, at 96 and 144 DPI, on a virtual display, for
# a person to look at: OUT/uninstall-TAG-DPI-question.png and
# OUT/uninstall-TAG-DPI-progress.png.
#   uninstaller-shots.sh SETUP.exe PACKER DRIVER.exe OUT_FOLDER
# DRIVER is uninstaller_shots.exe (uninstaller_shots_win.cpp). The payload
# has files enough that the removal takes some seconds: the progress shows
# only once it has taken a moment.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1"); packer=$(realpath "$2"); driver=$(realpath "$3"); out=$(realpath -m "$4")
mkdir -p "$out"

# The largest window of uninstall.exe on the display, as WxH+X+Y.
geometry() {
  xwininfo -root -tree | grep -F '("uninstall.exe"' | grep -v 'Default IME' |
    grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | awk -Fx '{ split($2, r, "+"); print $1 * r[1], $0 }' |
    sort -rn | awk '$1 > 100 { print $2; exit }' || true
}

shoot() {  # shoot PNG: the uninstaller's window as it is now
  local at; at=$(geometry)
  if [ -z "$at" ]; then echo "uninstaller-shots: no window of uninstall.exe for $1" >&2; return 0; fi
  import -window root -crop "$at" +repage "$1"
}

wait_for() {  # wait_for FILE
  for _ in $(seq 1800); do [ -e "$1" ] && return 0; sleep 0.1; done
  echo "uninstaller-shots: $1 never came" >&2
  return 1
}

for dpi in 96 144; do
# Each DPI gets a Wine prefix of its own: the DPI is set when it is made.
export SETUP_WINE_STATE=$out/wine-$dpi SETUP_WINE_BUILD=$out SETUP_WINE_DPI=$dpi
unset DISPLAY  # a virtual display of its own
"$here/wine-run" --start "$out"
export DISPLAY=:$(cat "$SETUP_WINE_STATE/display")
trap '"$here/wine-run" --stop "$out"' EXIT
for tag in en de ja ar; do
  run=$out/run
  rm -rf "$run"; mkdir -p "$run/signals"
  # A hundred files a folder: Wine looks through a folder for each name it
  # creates, so one big folder would take minutes.
  for d in $(seq 150); do
    mkdir -p "$run/payload/d$d"
    for i in $(seq 100); do printf '%s' "$i" > "$run/payload/d$d/f$i.txt"; done
  done
  printf 'name=Demo\r\nlanguage=%s\r\n' "$tag" > "$run/payload/options.setup.txt"
  "$packer" create "$run/demo.dat" "$run/payload" --uninstall >/dev/null
  cp "$setup" "$run/Setup.exe"
  "$here/wine-run" "$driver" "$run/Setup.exe" "$run/target" "$run/signals" </dev/null >/dev/null 2>&1 &
  pid=$!
  wait_for "$run/signals/question"
  sleep 1
  shoot "$out/uninstall-$tag-$dpi-question.png"
  touch "$run/signals/yes"
  wait_for "$run/signals/progress"
  sleep 0.2
  shoot "$out/uninstall-$tag-$dpi-progress.png"
  wait "$pid" || true
done
"$here/wine-run" --stop "$out"
trap - EXIT
done
rm -rf "$out/run"
echo "the uninstaller's question and progress: $out/uninstall-{en,de,ja,ar}-{96,144}-{question,progress}.png"
