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
check "it recommends the PKCS#11 engine" sh -c "dpkg-deb -f '$deb' Recommends | grep -q libengine-pkcs11-openssl"
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
check "it holds the packer, its stub and the vendor's README" test -x "$work/root/usr/bin/packer" \
  -a -f "$work/root/usr/lib/setup-tools/Setup.exe" -a -f "$work/root/usr/share/doc/setup-tools/README.md"

# Nothing but what packer dist calls on the PATH; osslsigncode as this
# machine has it, and as a fresh Debian 12 installs it for the package's
# dependency (2.5, which differs in options and in where it says what).
mkdir "$work/bin" "$work/osslsigncode-2.5"
ln -s "$(command -v openssl)" "$work/bin/openssl"
(cd "$work/osslsigncode-2.5" && apt-get download -q osslsigncode/bookworm >/dev/null 2>&1 &&
  dpkg-deb -x osslsigncode_*.deb root)
bookworm_osslsigncode=$work/osslsigncode-2.5/root/usr/bin/osslsigncode
check "Debian 12's osslsigncode fetched" sh -c "'$bookworm_osslsigncode' --version | grep -q '^osslsigncode 2\.5'"
source "$repo/tests/tools/token.sh"
make_token "$work/token"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Setup test vendor" 2>/dev/null
convert -size 32x32 xc:'#2050c0' -fill white -draw 'circle 16,16 16,4' "$work/vendor.ico"
convert -size 55x55 xc:'#f0c020' -fill black -draw 'rectangle 10,10 44,44' -type TrueColor "BMP3:$work/vendor.bmp"
cp -r examples/demo "$work/Demo files"

# Key files with the machine's osslsigncode; the token's key, which never
# leaves it, with both.
runs=("machine files two" "machine files one" "machine token two" "2.5 token two" "2.5 token one")
for run in "${runs[@]}"; do
  read -r signer key form <<<"$run"
  ln -sf "$([ "$signer" = 2.5 ] && echo "$bookworm_osslsigncode" || command -v osslsigncode)" "$work/bin/osslsigncode"
  one=(); [ "$form" = one ] && one=(--one-file)
  sign=(--sign cert.pem key.pem)
  [ "$key" = token ] && sign=(--sign-pkcs11 "$token_module" "$token_cert" "$token_key")
  form="$form-$key-$signer"
  start=$(date +%s.%N)
  (cd "$work" && env -i PATH="$work/bin" HOME="$work" SOFTHSM2_CONF="$SOFTHSM2_CONF" PKCS11_PIN="$token_pin" \
    "$work/root/usr/bin/packer" dist "Demo files" --out "$work/$form" "${one[@]}" "${sign[@]}" --icon vendor.ico \
    --header-picture vendor.bmp "${branding_options[@]}") > "$work/dist-$form.out"
  echo "packer dist ($form): $(echo "$(date +%s.%N) - $start" | bc) s"
  program="$work/$form/Demo/Demo Setup.exe"
  certificate=$work/cert.pem; [ "$key" = token ] && certificate=$token_cert
  check "$form: the signature verifies" osslsigncode verify -CAfile "$certificate" -in "$program" > /dev/null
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
mkdir "$work/signals-windows"
touch "$work/signals-windows/go"
"$wine_run" "$repo/build/windows/bench/bench_driver.exe" install "$(winpath "$work/from-windows/Demo/Setup.exe")" \
  "$(winpath "$work/installed-windows")" "$(winpath "$work/signals-windows")" > "$work/driver.out" 2>&1 || true
check "packer.exe's installer installs the payload" diff -r examples/demo "$work/installed-windows"

# packer.exe runs a signing command as the Linux packer does, and checks
# what it made. The command copies a program signed here beforehand: the
# same inputs make the same bytes.
windows_dist() {  # windows_dist OUT [options...]
  local out=$1; shift
  "$wine_run" "$tools/packer.exe" dist "$(winpath "$work/Demo files")" --out "$(winpath "$work/$out")" \
    --product-name "Демо" "$@" > "$work/windows.out" 2>&1
}
windows_dist windows-unsigned
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -h sha256 -n Demo \
  -in "$work/windows-unsigned/Demo/Setup.exe" -out "$work/presigned.exe" > /dev/null
copying() { echo "cmd.exe /c copy /y $(winpath "$1") {file}"; }
windows_dist windows-signed --sign-command "$(copying "$work/presigned.exe")" \
  --expect-certificate "$(winpath "$work/cert.pem")"
check "packer.exe: a signing command's program, checked, ships" cmp -s "$work/windows-signed/Demo/Setup.exe" \
  "$work/presigned.exe"
python3 - "$work/presigned.exe" "$work/broken.exe" <<'PY'
import struct, sys
d = bytearray(open(sys.argv[1], 'rb').read())
entry = struct.unpack_from('<I', d, 0x3c)[0] + 24 + 112 + 32
table = struct.unpack_from('<I', d, entry)[0]
d[table + 8 + 4 + struct.unpack_from('>H', d, table + 10)[0] - 1] ^= 0x55  # the signature value's last byte
open(sys.argv[2], 'wb').write(d)
PY
printf '@echo off\r\ncopy /y %%1 %%2\r\n' > "$work/signer.bat"
windows_refused() { dist_refused windows_dist "$work/windows.out" "$@"; }  # DESCRIPTION EXPECTED-TEXT OUT [options...]
windows_refused "packer.exe: a signature that does not verify" "signature does not verify" windows-broken \
  --sign-command "$(copying "$work/broken.exe")"
windows_refused "packer.exe: a batch file as the signer" "a .bat or .cmd file would go through cmd.exe" windows-bat \
  --sign-command "$(winpath "$work/signer.bat") $(winpath "$work/presigned.exe") {file}"
start=$(date +%s)
windows_refused "packer.exe: a signer that hangs" "did not finish in time" windows-hangs \
  --sign-command "cmd.exe /c ping -n 100 127.0.0.1 & rem {file}" --sign-timeout 3
check "packer.exe: ended within the limit" test $(($(date +%s) - start)) -lt 30

echo "package: $(stat -c %s "$deb") bytes"
finish
