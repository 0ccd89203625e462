#!/usr/bin/env bash
# Builds and checks the installer on Debian 12.
#   ./build.sh test   install what is missing, build everything, run all tests
#   ./build.sh demo   build, pack the demo payload and start the installer
#                     on it under Wine (on a virtual display when DISPLAY is
#                     unset), saving a screenshot
#   ./build.sh bench  measure installation speed, start-up and memory
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake g++ make clang libclang-rt-14-dev googletest libgtest-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb x11-utils imagemagick locales bc procps
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q "${missing[@]}"
  fi
  # Wine takes the ANSI code page from the locale name, and maps non-ASCII
  # file names only under an installed locale.
  for l in ru_RU en_US; do
    locale -a 2>/dev/null | grep -qi "^$l.utf-\?8$" || localedef -i "$l" -f UTF-8 "$l.UTF-8"
  done
}

build() {
  for preset in "$@"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)"
  done
}

case "${1:-}" in
  test)
    install_missing
    build native native-asan fuzz windows
    status=0
    for preset in native native-asan fuzz; do
      echo "== tests: $preset"
      ctest --preset "$preset" || status=1
    done
    # Wine itself now and then fails a program's start on a busy machine:
    # a Windows test that fails is run once more before it counts.
    echo "== tests: windows"
    ctest --preset windows --repeat until-pass:2 || status=1
    exit $status
    ;;
  demo)
    install_missing
    build native windows
    # The payload: examples/demo plus the demo program built above.
    out=build/demo
    rm -rf "$out/payload" "$out/dist"
    mkdir -p "$out/payload" "$out/dist"
    cp -r examples/demo/. "$out/payload/"
    cp build/windows/examples/demo.exe "$out/payload/"
    build/native/tools/packer/packer create "$out/dist/demo.dat" "$out/payload"
    build/native/tools/packer/packer list "$out/dist/demo.dat"
    cp build/windows/src/installer/Setup.exe "$out/dist/"
    echo "== the installer: $out/dist (Setup.exe and demo.dat)"
    tests/wine/show-window.sh "$out/dist/Setup.exe" "$out/setup.png"
    ;;
  bench)
    install_missing
    build native windows
    bench/run.sh "${@:2}"
    ;;
  *)
    echo "usage: $0 test|demo|bench" >&2
    exit 2
    ;;
esac
