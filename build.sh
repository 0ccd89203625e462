#!/usr/bin/env bash
# Builds and checks the installer on Debian 12.
#   ./build.sh test   install what is missing, build everything, run all tests
#   ./build.sh demo   build, pack the demo payload and start the installer
#                     on it under Wine (on a virtual display when DISPLAY is
#                     unset), saving a screenshot
#   ./build.sh bench  measure installation speed, start-up and memory
#   ./build.sh bench huge
#                     the same for a 5.2 GiB payload in several data files
#   ./build.sh bench compression
#                     compressed one-file installers against stored ones
#                     and the peer's zlib and solid LZMA: sizes, install
#                     and packing times, memory
#   ./build.sh dist SOURCE_FOLDER [options]
#                     a ready-to-ship folder and zip of SOURCE_FOLDER: see
#                     ./build.sh dist --help
#   ./build.sh windows
#                     the Windows programs and their tests only, to run them
#                     on Windows itself (tests/windows/run-tests.ps1)
#   ./build.sh package
#                     the vendor's tools: build/package/setup-tools_VERSION_amd64.deb
#                     (packer and stub, for Debian) and
#                     build/package/setup-tools_VERSION_windows.zip
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake g++ make clang libclang-rt-14-dev googletest libgtest-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine fonts-noto-cjk fonts-dejavu-core xvfb x11-utils imagemagick locales bc procps
  osslsigncode openssl libssl-dev zip unzip python3-yaml lzma-dev
  softhsm2 opensc opensc-pkcs11 libengine-pkcs11-openssl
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
  # The tests' Wine builds the locales it runs under into a folder of the
  # project's own (tests/wine/wine-run). Russian and English are listed in
  # /etc/locale.gen too, for Wine started by hand: an upgrade of Debian's
  # locales rebuilds the system's archive from that list, and keeps them.
  local generate=
  for l in ru_RU en_US; do
    grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null && continue
    echo "$l.UTF-8 UTF-8" >> /etc/locale.gen
    generate=1
  done
  [ -z "$generate" ] || locale-gen >/dev/null
}

build() {
  for preset in "$@"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$(nproc)"
  done
}

dist_usage() {
  cat <<'USAGE'
usage: ./build.sh dist SOURCE_FOLDER [--out DIR] [--one-file] [--store] [--sign CERT KEY | --sign-pkcs12 FILE PASSWORD_FILE
                       | --sign-pkcs11 MODULE CERT KEY_URI | --sign-command COMMAND] [--timestamp URL] [--exclude PATTERN]... [--scramble PATTERN]... [--lowercase]
                       [-DSETUP_...=VALUE]...

Builds the packer and the stub (an unbranded Setup.exe) and runs
'packer dist' on them: it packs SOURCE_FOLDER into NAME.dat (NAME from the
name= line of its options.setup.txt, else the folder's name), writes the
branding given by the -D options (README: "Branding") into a copy of the
stub, binds it to the data file (it installs that data file and no other)
and puts both into DIR/NAME (DIR defaults to build/dist), then zips that
folder into DIR/NAME.zip. The data file is compressed (README:
"Compression"). The other options are packer dist's ('packer help dist'):

--one-file                        ship one Setup.exe that carries the data
                                  file inside, so that its signature covers
                                  the payload too
--store                           store the files as they are: a plain data
                                  file, as every reader of the format reads
--sign CERT KEY                   Authenticode-sign Setup.exe with a PEM
                                  certificate and its key (osslsigncode)
--sign-pkcs12 FILE PASSWORD_FILE  the same with a PKCS#12 file whose
                                  password is the first line of PASSWORD_FILE
--sign-pkcs11 MODULE CERT KEY_URI the same with a key in a PKCS#11 token
                                  or HSM; the PIN from $PKCS11_PIN or
                                  --pin-file FILE
--sign-command COMMAND            any signer, run without a shell, {file}
                                  standing for the program; with
                                  --expect-certificate CERT|SHA256 and
                                  --expect-timestamp
--timestamp URL                   add a timestamp from this server; by
                                  default the signature has none, so the
                                  same build signs to the same bytes
USAGE
}

# -DSETUP_PRODUCT_NAME=X is packer dist's --product-name X, and so on.
dist() {
  local args=(--out build/dist)
  [ $# -gt 0 ] || { dist_usage >&2; return 2; }
  while [ $# -gt 0 ]; do
    case $1 in
      -h|--help) dist_usage; return 0 ;;
      -DSETUP_*=*)
        local key=${1#-DSETUP_}
        key=${key%%=*}
        args+=("--$(tr 'A-Z_' 'a-z-' <<<"$key")" "${1#*=}")
        shift ;;
      -D*) echo "dist: unknown branding variable: $1" >&2; dist_usage >&2; return 2 ;;
      *) args+=("$1"); shift ;;
    esac
  done

  install_missing
  cmake --preset native >/dev/null
  cmake --build --preset native --target packer -j"$(nproc)"
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target Setup -j"$(nproc)"
  build/native/tools/packer/packer dist "${args[@]}" --stub build/windows/src/installer/Setup.exe
}

# The vendor's part of the README: from its "Shipping" heading to the next
# heading of that level.
vendor_readme() {
  sed -n '/^## Shipping an installer/,/^## [^S]/p' README.md | sed '$d'
}

package() {
  install_missing
  cmake --preset native >/dev/null
  cmake --build --preset native --target packer -j"$(nproc)"
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target Setup packer -j"$(nproc)"
  local version out=build/package
  version=$(sed -n 's/^project(Setup VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  local root=$out/setup-tools_${version}_amd64 doc man
  rm -rf "$out" && mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/lib/setup-tools"
  doc=$root/usr/share/doc/setup-tools
  man=$root/usr/share/man/man1
  mkdir -p "$doc" "$man"
  # Every file dated by the commit it comes from: the same source gives the
  # same package.
  local date
  date=$(git log -1 --format=%ct 2>/dev/null || echo 1767225600)
  install -m 755 -s build/native/tools/packer/packer "$root/usr/lib/setup-tools/packer"
  install -m 644 build/windows/src/installer/Setup.exe "$root/usr/lib/setup-tools/Setup.exe"
  # The packer finds its stub beside the file the link leads to.
  ln -s ../lib/setup-tools/packer "$root/usr/bin/packer"
  vendor_readme > "$doc/README.md"
  printf 'Setup tools: the packer and the prebuilt Setup.exe of this project.\nCopyright: 2026 the Setup developers\n' \
    > "$doc/copyright"
  printf 'setup-tools (%s) stable; urgency=medium\n\n  * Release %s.\n\n -- Setup developers <setup-tools@example.org>  %s\n' \
    "$version" "$version" "$(date -u -R -d "@$date")" | gzip -9n > "$doc/changelog.gz"
  cat > "$man/packer.1" <<MAN
.TH PACKER 1 "" "setup-tools $version" "User Commands"
.SH NAME
packer \\- makes Setup.exe installers and their data files
.SH SYNOPSIS
.B packer dist
.I FOLDER
[\\fIoptions\\fR]
.br
.B packer
.RB { create | list | verify | extract | bind | join | help }
\\&...
.SH DESCRIPTION
.B packer dist
packs FOLDER into a data file, writes the vendor's branding into a copy of
the prebuilt Setup.exe, binds or joins the two, signs the result with
osslsigncode and zips it.
.B packer help
and
.B packer help
.I COMMAND
describe every command and option.
MAN
  gzip -9n "$man/packer.1"
  cat > "$root/DEBIAN/control" <<CONTROL
Package: setup-tools
Version: $version
Architecture: amd64
Maintainer: Setup developers <setup-tools@example.org>
Depends: libc6 (>= 2.34), libssl3 (>= 3.0.0), osslsigncode, openssl
Recommends: libengine-pkcs11-openssl
Built-Using: $(dpkg-query -W -f='${source:Package} (= ${source:Version})' lzma-dev)
Section: devel
Priority: optional
Description: makes signed Windows installers without a compiler
 The packer packs a folder into a data file and writes a vendor's branding
 (icon, header picture, version information) into a copy of the prebuilt
 Setup.exe, binds it to that data file or joins the two into one file,
 signs it with osslsigncode and zips it: packer dist FOLDER. It signs with
 key files, with a key in a PKCS#11 token or HSM (through
 libengine-pkcs11-openssl), or through any signing command, and checks the
 signature before it ships.
CONTROL
  (cd "$root" && find usr -type f -exec md5sum {} + | sort -k2 > DEBIAN/md5sums)
  find "$root" -exec touch -h -d "@$date" {} +
  dpkg-deb --root-owner-group -Zxz --build "$root" "$out/setup-tools_${version}_amd64.deb" >/dev/null
  # For Windows vendors: packer.exe with its stub beside it.
  local windows=$out/setup-tools_${version}_windows
  mkdir -p "$windows"
  cp build/windows/tools/packer/packer.exe build/windows/src/installer/Setup.exe "$windows/"
  vendor_readme > "$windows/README.md"
  find "$windows" -exec touch -h -d "@$date" {} +
  (cd "$out" && zip -q -X -r "$(basename "$windows").zip" "$(basename "$windows")")
  echo "== packages: $out/setup-tools_${version}_amd64.deb and $windows.zip"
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
    echo "== tests: signing with tokens and commands"
    tests/tools/signing_test.sh || status=1
    echo "== tests: the vendor's package"
    tests/tools/package_test.sh || status=1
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
    # Compressed, as packer dist ships it.
    build/native/tools/packer/packer create "$out/dist/demo.dat" "$out/payload" --compress
    build/native/tools/packer/packer list "$out/dist/demo.dat"
    cp build/windows/src/installer/Setup.exe "$out/dist/"
    echo "== the installer: $out/dist (Setup.exe and demo.dat)"
    tests/wine/show-window.sh "$out/dist/Setup.exe" "$out/setup.png"
    # The window in every language, for a person to look at.
    tests/wine/language-shots.sh build/windows/src/installer/Setup.exe build/native/tools/packer/packer \
      "$out/payload" "$out/languages"
    # The uninstaller's question and progress in four languages.
    tests/wine/uninstaller-shots.sh build/windows/src/installer/Setup.exe build/native/tools/packer/packer \
      build/windows/tests/uninstaller_shots.exe "$out/uninstaller"
    ;;
  dist)
    dist "${@:2}"
    ;;
  package)
    package
    ;;
  windows)
    install_missing
    build windows
    ;;
  bench)
    install_missing
    build native windows
    case ${2:-} in
      huge) bench/huge.sh "${@:3}" ;;
      compression) bench/compression.sh "${@:3}" ;;
      *) bench/run.sh "${@:2}" ;;
    esac
    ;;
  *)
    echo "usage: $0 test|demo|bench|dist|package|windows" >&2
    exit 2
    ;;
esac
