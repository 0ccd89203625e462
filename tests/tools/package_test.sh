#!/usr/bin/env bash
# The vendor's road: the Debian package unpacked into an empty root, its
# packer run with nothing of the build on the PATH (no compiler, no build
# tree), making a branded, signed installer in both forms, which Windows
# then reads, verifies and installs (under Wine). And the Windows zip's
# packer.exe doing the same under Wine. Runs after the Windows tests (it
# uses their tools and prefix).
source "$(dirname "$0")/shipping_checks.sh"

./build.sh package > "$work/package.out"
version=$(sed -n 's/^project(Setup VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=build/package/setup-tools_${version}_amd64.deb
check "the package is built" test -f "$deb"
check "it depends on what packer dist calls" sh -c "dpkg-deb -f '$deb' Depends | grep -q osslsigncode"
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
check "it holds the packer, its stub and the vendor's README" test -x "$work/root/usr/bin/packer" \
  -a -f "$work/root/usr/lib/setup-tools/Setup.exe" -a -f "$work/root/usr/share/doc/setup-tools/README.md"

# Nothing but what packer dist calls on the PATH.
mkdir "$work/bin"
for tool in osslsigncode openssl; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Setup test vendor" 2>/dev/null
convert -size 32x32 xc:'#2050c0' -fill white -draw 'circle 16,16 16,4' "$work/vendor.ico"
convert -size 55x55 xc:'#f0c020' -fill black -draw 'rectangle 10,10 44,44' -type TrueColor "BMP3:$work/vendor.bmp"
cp -r examples/demo "$work/Demo files"
signature_verifies() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >/dev/null 2>&1; }

for form in two one; do
  one=(); [ "$form" = one ] && one=(--one-file)
  start=$(date +%s.%N)
  (cd "$work" && env -i PATH="$work/bin" HOME="$work" "$work/root/usr/bin/packer" dist "Demo files" \
    --out "$work/$form" "${one[@]}" --sign cert.pem key.pem --icon vendor.ico --header-picture vendor.bmp \
    "${branding_options[@]}") > "$work/dist-$form.out"
  echo "packer dist ($form): $(echo "$(date +%s.%N) - $start" | bc) s"
  program="$work/$form/Demo/Demo Setup.exe"
  check "$form: the signature verifies" signature_verifies "$program"
  "$wine_run" "$repo/build/windows/tests/pe_resources.exe" "$(winpath "$program")" "$(winpath "$work/vendor.ico")" \
    "$(winpath "$work/vendor.bmp")" |
    tr -d '\r' > "$work/resources-$form"
  check "$form: Windows reads the branding back" diff "$work/resources-$form" <(branding_read_back; echo picture=same)
  mkdir -p "$work/signals-$form" "$work/unzipped-$form"
  touch "$work/signals-$form/go"
  (cd "$work/unzipped-$form" && unzip -q "$work/$form/Demo.zip")
  "$wine_run" "$repo/build/windows/bench/bench_driver.exe" install \
    "$(winpath "$work/unzipped-$form/Demo/Demo Setup.exe")" "$(winpath "$work/installed-$form")" \
    "$(winpath "$work/signals-$form")" > "$work/driver.out" 2>&1 || true
  check "$form: the zip, unpacked, installs the payload" diff -r examples/demo "$work/installed-$form"
done

# Refusals name the option and the reason, and leave nothing behind.
cp README.md "$work/README.md"
refused() {  # refused DESCRIPTION EXPECTED-TEXT OPTION VALUE
  if (cd "$work" && env -i PATH="$work/bin" "$work/root/usr/bin/packer" dist "Demo files" --out "$work/bad" "$3" "$4") \
    >/dev/null 2>"$work/refused.err"; then
    check "$1: refused" false
  else
    check "$1: refused with a clear message" grep -q -- "$2" "$work/refused.err"
    check "$1: nothing left" test ! -e "$work/bad/Demo"
  fi
}
refused "an icon that is no icon" "--icon: README.md is not a Windows icon" --icon README.md
refused "a version of two parts" '--file-version is "1.2": a version is a.b.c' --file-version 1.2
refused "a version part past 65535" "each part of a version is at most 65535" --product-version 1.2.70000
refused "a name Windows refuses" '--output-name is "a:b"' --output-name a:b

# Windows vendors: packer.exe from the zip, its stub beside it.
mkdir "$work/windows"
(cd "$work/windows" && unzip -q "$repo/build/package/setup-tools_${version}_windows.zip")
tools=$work/windows/setup-tools_${version}_windows
"$wine_run" "$tools/packer.exe" dist "$(winpath "$work/Demo files")" --out "$(winpath "$work/from-windows")" \
  --one-file --product-name "Демо" > "$work/windows.out" 2>&1 || true
check "packer.exe dist makes the installer under Wine" test -f "$work/from-windows/Demo/Setup.exe"
"$wine_run" "$repo/build/windows/bench/bench_driver.exe" install "$(winpath "$work/from-windows/Demo/Setup.exe")" \
  "$(winpath "$work/installed-windows")" "$(winpath "$work/signals-one")" > "$work/driver.out" 2>&1 || true
check "packer.exe's installer installs the payload" diff -r examples/demo "$work/installed-windows"

echo "package: $(stat -c %s "$deb") bytes"
finish
