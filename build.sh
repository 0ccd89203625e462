#!/usr/bin/env bash
# Builds and checks the installer on Debian 12.
#   ./build.sh test   install what is missing, build everything, run all tests
#   ./build.sh demo   build, pack the demo payload and start the installer
#                     on it under Wine (on a virtual display when DISPLAY is
#                     unset), saving a screenshot
#   ./build.sh bench  measure installation speed, start-up and memory
#   ./build.sh dist SOURCE_FOLDER [options]
#                     a ready-to-ship folder and zip of SOURCE_FOLDER: see
#                     ./build.sh dist --help
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake g++ make clang libclang-rt-14-dev googletest libgtest-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb x11-utils imagemagick locales bc procps
  osslsigncode openssl libssl-dev zip unzip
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

dist_usage() {
  cat <<'USAGE'
usage: ./build.sh dist SOURCE_FOLDER [--out DIR] [--one-file] [--sign CERT KEY | --sign-pkcs12 FILE PASSWORD_FILE]
                       [--timestamp URL] [--exclude PATTERN]... [--scramble PATTERN]... [--lowercase]
                       [-DSETUP_...=VALUE]...

Builds Setup.exe with the branding given by the -D options (README:
"Branding"), packs SOURCE_FOLDER into NAME.dat (NAME from the name= line of
its options.setup.txt, else the folder's name), binds Setup.exe to it
(packer bind: it installs that data file and no other) and puts both into
DIR/NAME (DIR defaults to build/dist), then zips that folder into
DIR/NAME.zip. --exclude, --scramble and --lowercase go to the packer.

--one-file                        ship one Setup.exe that carries the data
                                  file inside (packer join), so that its
                                  signature covers the payload too

--sign CERT KEY                   Authenticode-sign Setup.exe with a PEM
                                  certificate and its key (osslsigncode)
--sign-pkcs12 FILE PASSWORD_FILE  the same with a PKCS#12 file whose
                                  password is the first line of PASSWORD_FILE
--timestamp URL                   add a timestamp from this server; by
                                  default the signature has none, so the
                                  same build signs to the same bytes
USAGE
}

# The display name that a folder's options give it, made fit for a file
# name; empty when there is none. The options are UTF-8 or code page 1251.
options_name() {
  local options
  options=$(find "$1" -maxdepth 1 -type f -iname options.setup.txt | head -n 1)
  [ -n "$options" ] || return 0
  local text
  if iconv -f UTF-8 -t UTF-8 "$options" >/dev/null 2>&1; then text=$(cat "$options"); else text=$(iconv -f CP1251 -t UTF-8 "$options"); fi
  printf '%s\n' "$text" | tr -d '\r' | sed -e '1s/^\xEF\xBB\xBF//' | grep -i -m 1 '^name=' | cut -d= -f2- |
    sed -e 's/[<>:"/\\|?*[:cntrl:]]/_/g' -e 's/^[ .]*//' -e 's/[ .]*$//'
}

dist() {
  local source="" out=build/dist timestamp="" sign=() verify_ca="" cmake_args=() packer_args=() one_file=""
  while [ $# -gt 0 ]; do
    case $1 in
      -h|--help) dist_usage; return 0 ;;
      --out) out=$2; shift 2 ;;
      --one-file) one_file=1; shift ;;
      --sign) sign=(-certs "$2" -key "$3"); verify_ca=$2; shift 3 ;;
      --sign-pkcs12) sign=(-pkcs12 "$2" -readpass "$3"); verify_ca=pkcs12:$2:$3; shift 3 ;;
      --timestamp) timestamp=$2; shift 2 ;;
      --exclude|--scramble) packer_args+=("$1" "$2"); shift 2 ;;
      --lowercase) packer_args+=("$1"); shift ;;
      -D*) cmake_args+=("$1"); shift ;;
      -*) dist_usage >&2; return 2 ;;
      *) [ -z "$source" ] || { dist_usage >&2; return 2; }; source=$1; shift ;;
    esac
  done
  [ -n "$source" ] && [ -d "$source" ] || { dist_usage >&2; return 2; }

  install_missing
  build native
  # The branded installer has a build of its own, apart from the tests'.
  local tree=build/dist-windows
  cmake --preset windows -B "$tree" --fresh -DSETUP_TESTS=OFF "${cmake_args[@]}" >/dev/null
  cmake --build "$tree" --target Setup -j"$(nproc)"
  local exe
  exe=$(sed -n 's/^SETUP_OUTPUT_NAME:STRING=//p' "$tree/CMakeCache.txt").exe

  local name
  name=$(options_name "$source")
  [ -n "$name" ] || name=$(basename "$(cd "$source" && pwd)")
  local folder=$out/$name packer=build/native/tools/packer/packer
  rm -rf "$folder" "$out/$name.zip"
  mkdir -p "$folder"
  # The signature that follows covers the payload: its identity, or the
  # whole of it, goes into Setup.exe first.
  if [ -n "$one_file" ]; then
    "$packer" create "$out/.$name.dat" "$source" "${packer_args[@]}"
    "$packer" join "$tree/src/installer/$exe" "$out/.$name.dat" "$folder/$exe" || { rm -f "$out/.$name.dat"; return 1; }
    rm -f "$out/.$name.dat"
  else
    "$packer" create "$folder/$name.dat" "$source" "${packer_args[@]}"
    "$packer" bind "$tree/src/installer/$exe" "$folder/$name.dat" "$folder/$exe"
  fi

  if [ ${#sign[@]} -gt 0 ]; then
    local ts=()
    [ -z "$timestamp" ] || ts=(-ts "$timestamp")
    osslsigncode sign "${sign[@]}" "${ts[@]}" -h sha256 -n "$name" -in "$folder/$exe" -out "$folder/$exe.signed" >/dev/null
    mv "$folder/$exe.signed" "$folder/$exe"
    # The signature must check out against the certificate that made it.
    local ca=$verify_ca
    if [[ $verify_ca == pkcs12:* ]]; then
      IFS=: read -r _ p12 password <<<"$verify_ca"
      ca=$out/.signer.pem
      openssl pkcs12 -in "$p12" -nokeys -passin "file:$password" -out "$ca" 2>/dev/null
    fi
    osslsigncode verify -CAfile "$ca" -in "$folder/$exe" >/dev/null
    [ "$ca" = "$verify_ca" ] || rm -f "$ca"
    echo "signed: $folder/$exe"
  fi

  (cd "$out" && zip -q -X -r "$name.zip" "$name")
  if [ -n "$one_file" ]; then
    echo "== ready to ship: $folder ($exe, carrying its data) and $out/$name.zip"
  else
    echo "== ready to ship: $folder ($exe and $name.dat) and $out/$name.zip"
  fi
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
    echo "== tests: shipping (branding, dist, signing)"
    tests/tools/dist_test.sh || status=1
    echo "== tests: reproducible builds"
    tests/tools/reproducible.sh || status=1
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
  dist)
    dist "${@:2}"
    ;;
  bench)
    install_missing
    build native windows
    bench/run.sh "${@:2}"
    ;;
  *)
    echo "usage: $0 test|demo|bench|dist" >&2
    exit 2
    ;;
esac
