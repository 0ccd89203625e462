#!/usr/bin/env bash
# Starts a Windows program under Wine, waits for its window and saves a
# screenshot of it as a PNG. On a virtual display (DISPLAY unset) it then
# stops Wine; on the user's display it waits for the user to finish.
#   show-window.sh PROGRAM.exe SHOT.png
# SETUP_WINE_STATE names the Wine state folder (default: beside SHOT.png).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1"); shot=$(realpath -m "$2")
export SETUP_WINE_STATE=${SETUP_WINE_STATE:-$(dirname "$shot")/wine}
export SETUP_WINE_BUILD=$(dirname "$shot")
user_display=${DISPLAY:-}

"$here/wine-run" --start "$SETUP_WINE_BUILD"
[ -n "$user_display" ] || export DISPLAY=:$(cat "$SETUP_WINE_STATE/display")
"$here/wine-run" "$program" </dev/null >/dev/null 2>&1 &
pid=$!

name=$(basename "$program" | tr '[:upper:]' '[:lower:]')
geometry=
for _ in $(seq 150); do
  # The program's largest window: its taskbar owner has no size.
  geometry=$(xwininfo -root -tree | grep -F "(\"$name\"" | grep -v 'Default IME' |
    grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | awk -Fx '{ split($2, r, "+"); print $1 * r[1], $0 }' |
    sort -rn | awk '$1 > 100 { print $2; exit }' || true)
  [ -n "$geometry" ] && break
  sleep 0.1
done
if [ -z "$geometry" ]; then
  echo "show-window: no window of $name appeared" >&2
  "$here/wine-run" --stop "$SETUP_WINE_BUILD"
  exit 1
fi
sleep 1  # let it paint
import -window root -crop "$geometry" +repage "$shot"
echo "screenshot: $shot"

if [ -n "$user_display" ]; then
  wait "$pid" || true
else
  "$here/wine-run" --stop "$SETUP_WINE_BUILD"
  wait "$pid" 2>/dev/null || true
fi
