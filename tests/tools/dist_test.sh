#!/usr/bin/env bash
# Shipping an installer as a vendor does: a branded, signed Setup.exe and
# its data file in a folder and a zip (./build.sh dist), the branding read
# back from the program, the signature verified, and the zip, unpacked
# elsewhere, installing under Wine. Bad branding stops the configure.
# Runs after the Windows build and tests (it uses their tools and prefix).
source "$(dirname "$0")/shipping_checks.sh"

# Branding that is not right stops the configure and says why.
configure_fails() {  # configure_fails DESCRIPTION EXPECTED-TEXT -DVAR=VALUE
  if cmake --preset windows -B "$work/bad" --fresh -DSETUP_TESTS=OFF "$3" >"$work/configure.out" 2>&1; then
    check "$1: refused" false
  else
    # CMake wraps a message at a fixed width, wherever the paths in it end.
    check "$1: refused with a clear message" grep -q "$2" <(tr -s ' \n' ' ' < "$work/configure.out")
  fi
}
configure_fails "an icon that is no icon" "SETUP_ICON: .*is not a Windows icon" "-DSETUP_ICON=$repo/README.md"
configure_fails "a missing icon" "SETUP_ICON: no such file" "-DSETUP_ICON=$work/missing.ico"
configure_fails "a version of two parts" "SETUP_FILE_VERSION is \"1.2\"" "-DSETUP_FILE_VERSION=1.2"
configure_fails "a version with letters" "SETUP_PRODUCT_VERSION is \"1.2.3-beta\"" "-DSETUP_PRODUCT_VERSION=1.2.3-beta"

# A throwaway signing certificate and a vendor's own icon.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Setup test vendor" 2>/dev/null
convert -size 32x32 xc:'#c03020' -fill white -draw 'rectangle 8,8 23,23' "$work/vendor.ico"

# The vendor's files lie in a folder whose name has spaces and letters of
# other scripts.
source="$work/vendor files/Demo Zoë 日本"
mkdir -p "$source"
cp -r examples/demo/. "$source/"
./build.sh dist "$source" --out "$work/out" --sign "$work/cert.pem" "$work/key.pem" --exclude '*.bak' \
  -DSETUP_ICON="$work/vendor.ico" -DSETUP_PRODUCT_NAME="Демо Про" -DSETUP_COMPANY_NAME='ООО "Ромашка"' \
  -DSETUP_FILE_DESCRIPTION="Установка Демо" -DSETUP_LEGAL_COPYRIGHT="© 2026 Ромашка" \
  -DSETUP_PRODUCT_VERSION=2.5.0 -DSETUP_FILE_VERSION=2.5.0.17 -DSETUP_OUTPUT_NAME="Demo Setup" > "$work/dist.out"
shipped=$work/out/Demo
check "dist: the folder holds the installer and the data file" \
  diff <(ls "$shipped") <(printf '%s\n' 'Demo Setup.exe' Demo.dat)
check "dist: the zip holds that folder" \
  diff <(unzip -Z1 "$work/out/Demo.zip" | sort) <(printf '%s\n' Demo/ 'Demo/Demo Setup.exe' Demo/Demo.dat)
# Compressed by default: its signature is not the plain format's, so a
# reader of that format refuses it rather than install compressed bytes.
check "dist: the data file is compressed, under its own signature" test "$(head -c 7 "$shipped/Demo.dat")" = BMZSHA2
check "dist: the zip stores the compressed data file as it is" \
  grep -q 'Stored.*Demo/Demo.dat' <(unzip -v "$work/out/Demo.zip")
signature_verifies() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.out" 2>&1; }
check "dist: the signature verifies" signature_verifies "$shipped/Demo Setup.exe"
cp "$shipped/Demo Setup.exe" "$work/tampered.exe"
printf 'X' | dd of="$work/tampered.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
check "dist: a changed byte breaks the signature" fails signature_verifies "$work/tampered.exe"
"$wine_run" "$repo/build/windows/tests/pe_resources.exe" "$(winpath "$shipped/Demo Setup.exe")" \
  "$(winpath "$work/vendor.ico")" | tr -d '\r' > "$work/resources"
check "branding: the version resource" diff "$work/resources" <(branding_read_back)

# The zip, unpacked elsewhere, installs: the signed program starts, shows
# its window and copies the payload.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && unzip -q "$work/out/Demo.zip")
mkdir "$work/signals"
touch "$work/signals/go"
"$wine_run" "$repo/build/windows/bench/bench_driver.exe" install "$(winpath "$work/elsewhere/Demo/Demo Setup.exe")" \
  "$(winpath "$work/installed")" "$(winpath "$work/signals")" > "$work/driver.out" 2>&1 || true
check "the unpacked zip installs" grep -q '^exit_code=0' <(tr -d '\r' < "$work/driver.out")
check "the installed files are the payload" diff -r examples/demo "$work/installed"

# One file: the data inside Setup.exe, covered by its signature.
./build.sh dist "$source" --one-file --out "$work/one" --sign "$work/cert.pem" "$work/key.pem" \
  -DSETUP_OUTPUT_NAME="Demo Setup" > "$work/dist-one.out"
check "one file: the folder holds the installer alone" diff <(ls "$work/one/Demo") <(echo 'Demo Setup.exe')
check "one file: the zip holds that folder" \
  diff <(unzip -Z1 "$work/one/Demo.zip" | sort) <(printf '%s\n' Demo/ 'Demo/Demo Setup.exe')
check "one file: the signature verifies" signature_verifies "$work/one/Demo/Demo Setup.exe"
cp "$work/one/Demo/Demo Setup.exe" "$work/one-tampered.exe"
# A byte of the payload: the (compressed) data file's header starts it.
payload=$(grep -obUa 'BMZSHA2' "$work/one-tampered.exe" | tail -n 1 | cut -d: -f1)
printf 'X' | dd of="$work/one-tampered.exe" bs=1 seek=$((payload + 20)) conv=notrunc 2>/dev/null
check "one file: a changed byte in the payload breaks the signature" fails signature_verifies "$work/one-tampered.exe"
"$wine_run" "$repo/build/windows/tests/pe_resources.exe" "$(winpath "$work/one/Demo/Demo Setup.exe")" \
  "$(winpath "$repo/src/installer/resources/setup.ico")" | tr -d '\r' > "$work/resources-one"
version=$(sed -n 's/^project(Setup VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
check "one file: its version resource reads as built" grep -qx "FixedFileVersion=$version.0" "$work/resources-one"
# Reproducible: the same stub and inputs give the same bytes before signing.
for i in 1 2; do
  build/native/tools/packer/packer dist "$source" --one-file --stub build/windows/src/installer/Setup.exe \
    --out "$work/again-$i" --icon "$work/vendor.ico" --product-name "Демо" >/dev/null
done
check "one file: made twice, the same bytes" cmp -s "$work/again-1/Demo/Setup.exe" "$work/again-2/Demo/Setup.exe"
# The language: branded into the program as the catalogue's tag; one the
# installer has not is refused, naming those it has, before anything is
# written.
build/native/tools/packer/packer dist "$source" --stub build/windows/src/installer/Setup.exe --out "$work/german" \
  --language de_at >/dev/null
"$wine_run" "$repo/build/windows/tests/pe_resources.exe" "$(winpath "$work/german/Demo/Setup.exe")" \
  "$(winpath "$repo/src/installer/resources/setup.ico")" | tr -d '\r' > "$work/resources-german"
check "language: branded as its tag" grep -qx 'language=de' "$work/resources-german"
check "language: none branded unless asked" fails grep -q '^language=' "$work/resources-one"
build/native/tools/packer/packer dist "$source" --stub build/windows/src/installer/Setup.exe --out "$work/klingon" \
  --language tlh > /dev/null 2> "$work/klingon.err" && status=0 || status=$?
check "language: one the installer has not is refused" test "$status" = 1
check "language: ... naming those it has" grep -q 'it has ar, de, en, .*zh-TW, and auto' "$work/klingon.err"
check "language: ... leaving nothing" test -z "$(ls -A "$work/klingon" 2>/dev/null)"
check "one file: zipped twice, the same bytes" cmp -s "$work/again-1/Demo.zip" "$work/again-2/Demo.zip"
mkdir "$work/alone" "$work/signals-one"
touch "$work/signals-one/go"
(cd "$work/alone" && unzip -q "$work/one/Demo.zip")
"$wine_run" "$repo/build/windows/bench/bench_driver.exe" install "$(winpath "$work/alone/Demo/Demo Setup.exe")" \
  "$(winpath "$work/installed-one")" "$(winpath "$work/signals-one")" > "$work/driver.out" 2>&1 || true
check "one file: alone in its folder, it installs" grep -q '^exit_code=0' <(tr -d '\r' < "$work/driver.out")
check "one file: the installed files are the payload" diff -r examples/demo "$work/installed-one"

# Several data files: a folder too big for one (made small here by the
# hidden --volume-size) ships as NAME.dat, NAME-2.dat... beside the program,
# which installs them all under Wine. Stored, a volume is filled to its
# last byte; compressed, each stays within the size.
big="$work/vendor files/Big"
mkdir -p "$big/data" "$work/first/data"
for i in 1 2 3 4 5 6; do head -c 40000 /dev/urandom > "$big/data/part$i.bin"; done
printf 'name=Big\r\n' > "$big/options.setup.txt"
# The first volume filled to its last byte: the options and two parts.
cp "$big/options.setup.txt" "$work/first/"
cp "$big/data/part1.bin" "$big/data/part2.bin" "$work/first/data/"
"$repo/build/native/tools/packer/packer" create "$work/first.dat" "$work/first" > /dev/null
volume_size=$(stat -c %s "$work/first.dat")
./build.sh dist "$big" --store --out "$work/volumes" --volume-size "$volume_size" --sign "$work/cert.pem" \
  "$work/key.pem" > "$work/dist-volumes.out"
check "volumes: the folder holds the program and three data files" \
  diff <(ls "$work/volumes/Big") <(printf '%s\n' Big-2.dat Big-3.dat Big.dat Setup.exe)
check "volumes: the first is full to its last byte" cmp -s "$work/volumes/Big/Big.dat" "$work/first.dat"
check "volumes: the signature verifies" signature_verifies "$work/volumes/Big/Setup.exe"
mkdir "$work/volumes-elsewhere" "$work/signals-volumes"
touch "$work/signals-volumes/go"
(cd "$work/volumes-elsewhere" && unzip -q "$work/volumes/Big.zip")
"$wine_run" "$repo/build/windows/bench/bench_driver.exe" install "$(winpath "$work/volumes-elsewhere/Big/Setup.exe")" \
  "$(winpath "$work/installed-volumes")" "$(winpath "$work/signals-volumes")" > "$work/driver.out" 2>&1 || true
check "volumes: the unpacked zip installs" grep -q '^exit_code=0' <(tr -d '\r' < "$work/driver.out")
check "volumes: the installed files are the payload" diff -r "$big" "$work/installed-volumes"
for i in 1 2 3 4 5 6; do seq "$i" 7 50000 > "$big/data/text$i.txt"; done
"$repo/build/native/tools/packer/packer" dist "$big" --volume-size "$volume_size" --out "$work/packed-volumes" \
  --stub build/windows/src/installer/Setup.exe > /dev/null
check "compressed volumes: several, each within the size" \
  test "$(find "$work/packed-volumes/Big" -name 'Big*.dat' -size -$((volume_size + 1))c | wc -l)" -ge 3
check "compressed volumes: ... all compressed" \
  test -z "$(for f in "$work/packed-volumes/Big/"*.dat; do head -c 3 "$f" | grep -v BMZ; done)"
mkdir "$work/signals-packed"
touch "$work/signals-packed/go"
"$wine_run" "$repo/build/windows/bench/bench_driver.exe" install "$(winpath "$work/packed-volumes/Big/Setup.exe")" \
  "$(winpath "$work/installed-packed")" "$(winpath "$work/signals-packed")" > "$work/driver.out" 2>&1 || true
check "compressed volumes: they install" grep -q '^exit_code=0' <(tr -d '\r' < "$work/driver.out")
check "compressed volumes: the installed files are the payload" diff -r "$big" "$work/installed-packed"
# The one file holds one data file below 2 GiB: a payload bigger than that
# is refused before anything is written.
"$repo/build/native/tools/packer/packer" dist "$big" --one-file --volume-size "$volume_size" --out "$work/one-big" \
  --stub build/windows/src/installer/Setup.exe > /dev/null 2> "$work/one-big.err" && status=0 || status=$?
check "one file: too big a payload is refused" test "$status" = 1
check "one file: ... pointing to the two-file form" grep -q 'without --one-file' "$work/one-big.err"
check "one file: ... leaving nothing" test -z "$(ls -A "$work/one-big" 2>/dev/null)"

finish
