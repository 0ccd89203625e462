#!/usr/bin/env bash
# The Windows build of the packer under Wine: packs a folder, verifies and
# lists the result, and extracts it back identically, all in a folder whose
# name no ANSI code page holds.
#   packer_wine_test.sh WINE-RUN PACKER.EXE SOURCE-FOLDER
set -euo pipefail
wine_run=$1 packer=$2 source=$3
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
work="$top/Zoë 日本"
mkdir "$work"
cp -r "$source" "$work/source"
source="$work/source"
winpath() { echo "Z:$1" | tr / '\\'; }
run() { "$wine_run" "$packer" "$@" | tr -d '\r'; }

run create "$(winpath "$work/out.dat")" "$(winpath "$source")" --scramble '*.txt' >/dev/null
run verify "$(winpath "$work/out.dat")" >/dev/null
run list "$(winpath "$work/out.dat")" | cut -f1,4 > "$work/list"
(cd "$source" && find . -type f | sed 's|^\./||; s|/|\\|g' | LC_ALL=C sort |
  awk '{ flag = ($0 ~ /\.txt$/) ? 1 : 0; print $0 "\t" flag }') > "$work/expected"
diff "$work/expected" "$work/list"
run extract "$(winpath "$work/out.dat")" "$(winpath "$work/out")" >/dev/null
diff -r "$source" "$work/out"
echo "packer.exe: create, verify, list and extract agree"
