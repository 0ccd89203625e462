#!/usr/bin/env bash
# Two builds of the committed source, in different folders and at different
# times, must give byte-identical Setup.exe, packer.exe and packer: that is
# what lets anyone check that a shipped installer was built from this
# source. Usage: tests/tools/reproducible.sh (from anywhere in the clone).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build_copy() {  # build_copy FOLDER: the shipped programs and their checksums
  mkdir -p "$1"
  git archive HEAD | tar -x -C "$1"
  (
    cd "$1"
    cmake --preset native -DSETUP_TESTS=OFF >/dev/null
    cmake --build --preset native --target packer -j"$(nproc)" >/dev/null
    cmake --preset windows -DSETUP_TESTS=OFF >/dev/null
    cmake --build --preset windows --target Setup packer -j"$(nproc)" >/dev/null
    sha256sum build/windows/src/installer/Setup.exe build/windows/tools/packer/packer.exe \
      build/native/tools/packer/packer
  )
}

build_copy "$work/first" > "$work/first.sums"
sleep 1  # and the second build starts in another second
# The second in a folder as users name theirs: spaces, other scripts, depth.
build_copy "$work/My Projects/Zoë 日本/$(printf 'deeper%.0s' {1..8})/second, elsewhere" > "$work/second.sums"
cat "$work/first.sums"
if diff "$work/first.sums" "$work/second.sums"; then
  echo "reproducible: both builds are byte-identical"
else
  echo "NOT reproducible: the builds differ" >&2
  exit 1
fi
