#!/usr/bin/env bash
# Renders Setup.exe's window in every language it has, at 96 and at 144
# DPI, on a virtual display, for a person to look at: OUT/setup-TAG-DPI.png.
#   language-shots.sh SETUP.exe PACKER PAYLOAD_FOLDER OUT_FOLDER
# The payload is packed once per language, its options choosing it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1"); packer=$(realpath "$2"); payload=$(realpath "$3"); out=$(realpath -m "$4")
# The packer lists the languages on the line after "The languages:".
tags=$("$packer" help dist | sed -n '/The languages:/{n;p}' | tr -d ' ' | tr ',' ' ')
[ -n "$tags" ] || { echo "language-shots: the packer lists no languages" >&2; exit 1; }

mkdir -p "$out"
for dpi in 96 144; do
  for tag in $tags; do
    run=$out/run
    rm -rf "$run"; mkdir -p "$run/payload"
    cp -r "$payload/." "$run/payload/"
    options=$run/payload/options.setup.txt
    { grep -v -i '^language=' "$options" 2>/dev/null || true; printf 'language=%s\r\n' "$tag"; } > "$run/options"
    mv "$run/options" "$options"
    "$packer" create "$run/demo.dat" "$run/payload" >/dev/null
    cp "$setup" "$run/"
    # Each DPI gets a Wine prefix of its own: the DPI is set when it is made.
    DISPLAY= SETUP_WINE_DPI=$dpi SETUP_WINE_STATE=$out/wine-$dpi \
      "$here/show-window.sh" "$run/$(basename "$setup")" "$out/setup-$tag-$dpi.png" >/dev/null
  done
done
rm -rf "$out/run"
echo "the window in every language: $out/setup-TAG-{96,144}.png"
