#!/usr/bin/env bash
# The packer as a user runs it: create, list, verify and extract, and its
# refusals. Usage: packer_test.sh PATH-TO-PACKER
set -euo pipefail
packer=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
fails() { ! "$@" 2>"$work/stderr"; }

payload=$work/payload
mkdir -p "$payload/sub/deeper" "$payload/Данные"
printf 'name=Demo\n' > "$payload/Options.Setup.TXT"
printf 'hello' > "$payload/A.txt"
printf '' > "$payload/sub/empty.bin"
head -c 300000 /dev/urandom > "$payload/sub/deeper/random.bin"
printf 'x' > "$payload/Данные/файл.txt"

# create: deterministic, options item lower-cased, other names keep case
"$packer" create "$work/one.dat" "$payload" --scramble '*.BIN' >/dev/null
"$packer" create "$work/two.dat" "$payload" --scramble '*.bin' >/dev/null
check "create is deterministic" cmp -s "$work/one.dat" "$work/two.dat"
"$packer" list "$work/one.dat" > "$work/list"
check "names in byte order, options lower-case" \
  diff <(cut -f1 "$work/list") <(printf '%s\n' A.txt options.setup.txt 'sub\deeper\random.bin' 'sub\empty.bin' 'Данные\файл.txt')
check "scrambled entries flagged" diff <(cut -f1,4 "$work/list" | grep -c $'\t1$') <(echo 2)
check "sizes listed" grep -q $'^sub\\\\deeper\\\\random.bin\t300000\t' "$work/list"
check "verify accepts it" "$packer" verify "$work/one.dat"

# extract reproduces the payload byte for byte
"$packer" extract "$work/one.dat" "$work/out" >/dev/null
mv "$work/out/options.setup.txt" "$work/out/Options.Setup.TXT"
check "extract round-trips" diff -r "$payload" "$work/out"

"$packer" create "$work/lower.dat" "$payload" --lowercase >/dev/null
check "--lowercase lower-cases every name" diff <("$packer" list "$work/lower.dat" | cut -f1) \
  <(printf '%s\n' a.txt options.setup.txt 'sub\deeper\random.bin' 'sub\empty.bin' 'данные\файл.txt')

# an empty folder packs to the empty data file
mkdir "$work/empty"
"$packer" create "$work/empty.dat" "$work/empty" >/dev/null
check "empty folder gives an empty file" test ! -s "$work/empty.dat"
check "empty file verifies" "$packer" verify "$work/empty.dat"

# the command line: help on standard output, exit codes as documented
check "--help: exit 0" "$packer" --help > "$work/help"
check "--help: usage and exit codes" grep -q '^exit codes:' "$work/help"
check "help create: its options" sh -c "'$packer' help create | grep -q -- '--exclude PATTERN'"
check "create --help: the same" sh -c "'$packer' create --help | grep -q -- '--exclude PATTERN'"
check "--version" sh -c "'$packer' --version | grep -qE '^packer [0-9]+\.[0-9]+\.[0-9]+$'"
"$packer" frobnicate >/dev/null 2>"$work/stderr" && status=0 || status=$?
check "unknown command: exit 2" test "$status" = 2
check "unknown command: usage on standard error" grep -q '^usage:' "$work/stderr"
"$packer" create "$work/x.dat" "$work/nonexistent" 2>"$work/stderr" && status=0 || status=$?
check "failure: exit 1" test "$status" = 1
check "failure: names the file and the reason" grep -q "nonexistent: No such file or directory" "$work/stderr"
"$packer" create "$work/quiet.dat" "$payload" >/dev/null 2>"$work/stderr"
check "no progress line when not on a terminal" test ! -s "$work/stderr"

# --exclude leaves out folders and files by name, at any depth
mkdir -p "$work/ex/.git/objects" "$work/ex/sub/.git" "$work/ex/bin"
touch "$work/ex/.git/objects/x" "$work/ex/sub/.git/y" "$work/ex/bin/app.PDB" "$work/ex/bin/app.exe" "$work/ex/Жёлтый.pdb.txt"
"$packer" create "$work/ex.dat" "$work/ex" --exclude .git --exclude '*.pdb' >/dev/null
check "--exclude" diff <("$packer" list "$work/ex.dat" | cut -f1) <(printf '%s\n' 'bin\app.exe' 'Жёлтый.pdb.txt')
"$packer" create "$work/ex.dat" "$work/ex" --exclude .git --scramble '?ёлтый*' >/dev/null
check "'?' stands for one letter of any script" diff <("$packer" list "$work/ex.dat" | cut -f1,4 | grep $'\t1$' | cut -f1) \
  <(echo 'Жёлтый.pdb.txt')

# refusals leave no output behind and keep an older file
bad() {  # bad DESCRIPTION: creates from $work/bad, expects failure and no output
  printf 'old' > "$work/bad.dat"
  check "$1: refused" fails "$packer" create "$work/bad.dat" "$work/bad"
  check "$1: clear message" test -s "$work/stderr"
  check "$1: older output kept" diff <(cat "$work/bad.dat") <(printf old)
  check "$1: no partial file" test ! -e "$work/bad.dat.partial"
  rm -rf "$work/bad"
}
long=$(printf 'd%.0s' {1..200})
mkdir -p "$work/bad/$long"; touch "$work/bad/$long/$(printf 'n%.0s' {1..60})"
bad "name longer than 255 bytes"
mkdir -p "$work/bad"; touch "$work/bad/中文.txt"; bad "name outside code page 1251"
mkdir -p "$work/bad"; touch "$work/bad/con.txt"; bad "reserved device name"
mkdir -p "$work/bad"; touch "$work/bad/A.txt" "$work/bad/a.txt"
printf 'old' > "$work/bad.dat"
check "--lowercase collision refused" fails "$packer" create "$work/bad.dat" "$work/bad" --lowercase
bad "names that differ in letter case only"
check "letter case: both names said" grep -q 'A.txt and a.txt differ in letter case only' "$work/stderr"
mkdir -p "$work/bad/Папка"; touch "$work/bad/Папка/x" "$work/bad/ПАПКА.txt" "$work/bad/папка.TXT"
bad "Cyrillic names that differ in letter case only"
mkdir -p "$work/bad"; ln -s /etc/hostname "$work/bad/outside"; bad "a link out of the folder"
check "a link out of the folder: said as a link, with its target" \
  grep -q 'outside is a symbolic link to /etc/hostname, outside the folder' "$work/stderr"
mkdir -p "$work/bad"; ln -s missing "$work/bad/dangling"; bad "a dangling link"
check "a dangling link: said" grep -q 'dangling is a symbolic link to missing, which does not exist' "$work/stderr"
mkdir -p "$work/bad/sub"; touch "$work/bad/sub/x"; ln -s sub "$work/bad/folder"; bad "a link to a folder"

# a link to a file inside the folder packs as that file, under its own name
mkdir -p "$work/links/lib"
printf 'library' > "$work/links/lib/libx.so.1"
ln -s lib/libx.so.1 "$work/links/libx.so"
"$packer" create "$work/links.dat" "$work/links" >/dev/null
check "a link inside the folder: packed under its name" \
  diff <("$packer" list "$work/links.dat" | cut -f1,2) <(printf '%s\t7\n' 'lib\libx.so.1' libx.so)
"$packer" extract "$work/links.dat" "$work/links.out" >/dev/null
check "a link inside the folder: its file's content" diff <(cat "$work/links.out/libx.so") <(printf library)

# a folder that holds no file is not packed, and the vendor is told
mkdir -p "$work/folders/logs/old" "$work/folders/cache" "$work/folders/bin"
touch "$work/folders/bin/app.exe"
"$packer" create "$work/folders.dat" "$work/folders" > "$work/stdout"
check "folders without files: the topmost named" \
  diff <(grep '^note: folder' "$work/stdout" | cut -d' ' -f3 | sort) <(printf '%s\n' cache logs)
if [ "$(id -u)" != 0 ]; then
  mkdir -p "$work/bad"; touch "$work/bad/locked"; chmod 000 "$work/bad/locked"; bad "unreadable file"
fi
truncate -s 2147483648 "$work/huge" && mkdir -p "$work/bad" && mv "$work/huge" "$work/bad/huge"
bad "archive reaching 2 GiB"

# options.setup.txt written as UTF-8 is stored in code page 1251
utf8_options() {  # utf8_options DESCRIPTION CONTENT
  rm -rf "$work/opt" && mkdir "$work/opt" && printf '%s' "$2" > "$work/opt/options.setup.txt"
  "$packer" create "$work/opt.dat" "$work/opt" > "$work/stdout"
  "$packer" extract "$work/opt.dat" "$work/opt.out" >/dev/null
  check "$1: converted" cmp -s "$work/opt.out/options.setup.txt" <(printf 'name=\xc4\xe5\xec\xee\r\n')
  check "$1: said so" grep -q 'converted from UTF-8' "$work/stdout"
  rm -rf "$work/opt.out"
}
utf8_options "UTF-8 options with a byte-order mark" $'\xef\xbb\xbfname=Демо\r\n'
utf8_options "UTF-8 options without one" $'name=Демо\r\n'
printf 'name=\xc4\xe5\xec\xee\r\n' > "$work/opt/options.setup.txt"
"$packer" create "$work/opt.dat" "$work/opt" > "$work/stdout"
"$packer" extract "$work/opt.dat" "$work/opt.out" >/dev/null
check "1251 options stored as they are" cmp -s "$work/opt.out/options.setup.txt" "$work/opt/options.setup.txt"
check "1251 options: nothing said" test "$(cat "$work/stdout")" = "1 files packed into $work/opt.dat"
mkdir -p "$work/bad"; printf 'name=日本\n' > "$work/bad/options.setup.txt"; bad "UTF-8 options outside code page 1251"

# verify and extract reject what the installer would reject
printf 'BMB' > "$work/sig.dat"
check "verify: wrong signature" fails "$packer" verify "$work/sig.dat"
check "verify: says why" grep -q 'сигнатура' "$work/stderr"
head -c 31 "$work/one.dat" > "$work/cut.dat"
check "verify: truncated file" fails "$packer" verify "$work/cut.dat"
# an entry named ..\evil.txt, made by hand
printf 'BMA\0\0\0\0\x11\0\0\0\0\0\0\0hi\x0c..\\evil.txt\x02\0\0\0\x0f\0\0\0\0' > "$work/evil.dat"
check "verify: escaping name" fails "$packer" verify "$work/evil.dat"
mkdir "$work/target"
check "extract: escaping name refused" fails "$packer" extract "$work/evil.dat" "$work/target"
check "extract: nothing written" test ! -e "$work/evil.txt" -a -z "$(ls -A "$work/target")"

# checksums: every entry's SHA-256, checked by verify and extract
"$packer" create "$work/sums.dat" "$payload" --scramble '*.bin' >/dev/null
"$packer" verify "$work/sums.dat" > "$work/verify.out"
check "verify: checks contents" grep -q 'every content matches its checksum' "$work/verify.out"
"$packer" list "$work/sums.dat" 2> "$work/list.err" >/dev/null
identity=$(sed -n 's/^identity: //p' "$work/verify.out")
check "list and verify print the same identity" grep -q "identity $identity\$" "$work/list.err"
check "the identity is a SHA-256" grep -qE '^[0-9a-f]{64}$' <<<"$identity"
"$packer" list "$work/sums.dat" --sha256 > "$work/sums.txt" 2>/dev/null
"$packer" extract "$work/sums.dat" "$work/sums.out" >/dev/null
check "list --sha256 checks the extracted tree with sha256sum" \
  sh -c "cd '$work/sums.out' && sha256sum --quiet -c '$work/sums.txt'"
damage() {  # damage FILE OFFSET: flips one bit of a byte
  local byte
  byte=$(od -An -tu1 -j"$2" -N1 "$1" | tr -d ' ')
  printf "\\x$(printf %02x $((byte ^ 1)))" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}
offset=$("$packer" list "$work/sums.dat" 2>/dev/null | awk -F'\t' '$1 == "sub\\deeper\\random.bin" { print $3 + $2 - 1 }')
cp "$work/sums.dat" "$work/damaged.dat"
damage "$work/damaged.dat" "$offset"
check "verify: one changed byte in an entry is refused" fails "$packer" verify "$work/damaged.dat"
check "verify: names the damaged entry" grep -q 'damaged: sub\\deeper\\random.bin' "$work/stderr"
rm -rf "$work/damaged.out"
check "extract: refuses the damaged entry" fails "$packer" extract "$work/damaged.dat" "$work/damaged.out"
check "extract: leaves no damaged file" test ! -e "$work/damaged.out/sub/deeper/random.bin"
cp "$work/sums.dat" "$work/block.dat"
damage "$work/block.dat" 3  # the header's mark of the checksums
check "verify: a damaged checksum block is refused" fails "$packer" verify "$work/block.dat"
check "verify: says so" grep -q 'checksum block is damaged' "$work/stderr"
"$packer" create "$work/plain.dat" "$payload" --scramble '*.bin' --no-checksums >/dev/null
check "--no-checksums: the same names, sizes and flags" \
  diff <("$packer" list "$work/plain.dat" 2>/dev/null | cut -f1,2,4) <("$packer" list "$work/sums.dat" 2>/dev/null | cut -f1,2,4)
check "--no-checksums: the header's reserved bytes stay zero" cmp -s <(head -c 7 "$work/plain.dat") <(printf 'BMA\0\0\0\0')
check "--no-checksums: verify says there is nothing to check" sh -c "'$packer' verify '$work/plain.dat' | grep -q 'no checksums to check'"
check "--no-checksums: list --sha256 refuses" fails "$packer" list "$work/plain.dat" --sha256

# --compress: LZMA blocks under a signature of their own; every command
# reads them as it reads a plain data file.
seq 1 100000 > "$payload/sub/numbers.txt"
"$packer" create "$work/stored.dat" "$payload" --scramble '*.bin' >/dev/null
"$packer" create "$work/packed.dat" "$payload" --scramble '*.bin' --compress >/dev/null
"$packer" create "$work/packed-again.dat" "$payload" --scramble '*.bin' --compress >/dev/null
check "--compress: deterministic" cmp -s "$work/packed.dat" "$work/packed-again.dat"
check "--compress: smaller" test "$(stat -c %s "$work/packed.dat")" -lt $(($(stat -c %s "$work/stored.dat") - 400000))
check "--compress: a signature plain readers refuse" cmp -s <(head -c 7 "$work/packed.dat") <(printf 'BMZSHA2')
check "--compress: the options item first, for the installer's start-up" \
  test "$("$packer" list "$work/packed.dat" 2>/dev/null | head -n 1 | cut -f1)" = options.setup.txt
check "--compress: the same names, sizes and flags" \
  diff <("$packer" list "$work/packed.dat" 2>/dev/null | cut -f1,2,4 | sort) \
  <("$packer" list "$work/stored.dat" 2>/dev/null | cut -f1,2,4 | sort)
check "--compress: the same checksums" \
  diff <("$packer" list "$work/packed.dat" --sha256 | sort) <("$packer" list "$work/stored.dat" --sha256 | sort)
check "--compress: verify accepts it" "$packer" verify "$work/packed.dat"
"$packer" extract "$work/packed.dat" "$work/packed.out" >/dev/null
"$packer" extract "$work/stored.dat" "$work/stored.out" >/dev/null
check "--compress: extract gives the stored file's tree" diff -r "$work/stored.out" "$work/packed.out"
check "--store: the plain data file, as by default" \
  sh -c "'$packer' create '$work/store.dat' '$payload' --scramble '*.bin' --store >/dev/null && cmp -s '$work/store.dat' '$work/stored.dat'"
cp "$work/packed.dat" "$work/packed-damaged.dat"
damage "$work/packed-damaged.dat" 40  # inside the first block's packed bytes
check "--compress: a damaged block is refused" fails "$packer" verify "$work/packed-damaged.dat"
check "--compress: ... naming an entry" grep -q 'damaged: ' "$work/stderr"
check "--compress: never without checksums" fails "$packer" create "$work/none.dat" "$payload" --compress --no-checksums
check "--compress: ... saying why" grep -q 'always carries its checksums' "$work/stderr"
check "--compress: ... leaving nothing" test ! -e "$work/none.dat"
rm "$payload/sub/numbers.txt"

# --split: a folder too big for one data file becomes several, each a data
# file of its own; --volume-size (for tests) makes "too big" small.
split=$work/split
mkdir -p "$split/sub"
for i in 1 2 3 4 5 6 7; do head -c 1000 /dev/urandom > "$split/sub/f$i.bin"; done
printf 'name=Split\r\n' > "$split/options.setup.txt"
head -c 900 /dev/urandom > "$split/zz.bin"           # sorts last, after the options item
"$packer" create "$work/whole.dat" "$split" >/dev/null
whole=$(stat -c %s "$work/whole.dat")
# Exactly the size of the whole folder's data file: one volume, to the byte.
"$packer" create "$work/exact.dat" "$split" --split --volume-size "$whole" >/dev/null
check "split: a folder that just fits stays one data file" cmp -s "$work/exact.dat" "$work/whole.dat"
check "split: ... and has no second volume" test ! -e "$work/exact-2.dat"
"$packer" create "$work/vol.dat" "$split" --split --volume-size 3300 --scramble 'sub\f2*' > "$work/stdout"
check "split: three volumes and their names" diff <(cd "$work" && ls vol*.dat) <(printf '%s\n' vol-2.dat vol-3.dat vol.dat)
check "split: says so" grep -q "9 files packed into $work/vol.dat, $work/vol-2.dat, $work/vol-3.dat" "$work/stdout"
check "split: each volume within its size" \
  test "$(stat -c %s "$work/vol.dat" "$work/vol-2.dat" "$work/vol-3.dat" | sort -n | tail -n 1)" -le 3300
check "split: the options item in the first volume" \
  sh -c "'$packer' list '$work/vol.dat' 2>/dev/null | cut -f1 | grep -qx options.setup.txt"
for v in vol vol-2 vol-3; do check "split: $v.dat verifies alone" "$packer" verify "$work/$v.dat"; done
# Read to the letter, each on its own: the header, the directory to the
# end, every content by its offset and size, descrambled by the flag.
literal_read() {  # literal_read DATA-FILE FOLDER
  python3 - "$1" "$2" <<'PY'
import os, struct, sys
data = open(sys.argv[1], 'rb').read()
at = struct.unpack_from('<q', data, 7)[0]
while at < len(data):
    length = data[at]
    name = data[at + 1:at + 1 + length].decode('cp1251').replace('\\', '/')
    size, offset = struct.unpack_from('<ii', data, at + 1 + length)
    flag = data[at + 9 + length]
    at += 10 + length
    content = data[offset:offset + size]
    if flag == 1:
        content = bytes(b ^ 0xBD for b in content)
    path = os.path.join(sys.argv[2], name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(content)
PY
}
for v in vol vol-2 vol-3; do literal_read "$work/$v.dat" "$work/literal"; done
check "split: the volumes read to the letter give the folder" diff -r "$split" "$work/literal"
check "split: no entry in two volumes" test "$(for v in vol vol-2 vol-3; do "$packer" list "$work/$v.dat" 2>/dev/null; done | wc -l)" = 9
"$packer" create "$work/toobig.dat" "$split" --split --volume-size 1100 2>"$work/stderr" && status=0 || status=$?
check "split: a file bigger than a volume is refused" test "$status" = 1
check "split: ... naming it" grep -q 'sub\\f1.bin is too big for a data file' "$work/stderr"
check "split: ... before anything is written" test -z "$(ls "$work" | grep '^toobig')"
"$packer" create "$work/nosplit.dat" "$split" --volume-size 3000 2>"$work/stderr" && status=0 || status=$?
check "without --split: a folder that does not fit is refused" test "$status" = 1
check "without --split: ... pointing to --split" grep -q -- '--split writes it as several data files' "$work/stderr"
check "without --split: ... writing nothing" test -z "$(ls "$work" | grep '^nosplit')"
check "--volume-size must be a number" fails "$packer" create "$work/n.dat" "$split" --split --volume-size 3k

# language= in the options must name a language the installer has
mkdir -p "$work/lang"
for choice in de DE-at auto Auto pt-BR; do
  printf 'name=Demo\r\nlanguage=%s\r\n' "$choice" > "$work/lang/options.setup.txt"
  check "language=$choice: packed" "$packer" create "$work/lang.dat" "$work/lang" >/dev/null
done
printf 'name=Demo\r\nLanguage=tlh\r\n' > "$work/lang/options.setup.txt"
"$packer" create "$work/tlh.dat" "$work/lang" 2>"$work/stderr" && status=0 || status=$?
check "language=tlh: refused" test "$status" = 1
check "language=tlh: ... naming the languages there are" grep -q 'language=tlh is not a language the installer has; it has ar, de, en, .*, and auto' "$work/stderr"
check "language=tlh: ... writing nothing" test -z "$(ls "$work" | grep '^tlh')"
check "help dist: the languages" sh -c "'$packer' help dist | grep -q 'ar, de, en, es, fr'"

# registration: the options write their keys ahead of the folder's own lines
mkdir -p "$work/reg/bin"
printf 'name=Demo\r\nversion=0.9\r\n' > "$work/reg/options.setup.txt"
printf 'program' > "$work/reg/bin/App.exe"
"$packer" create "$work/reg.dat" "$work/reg" --uninstall --publisher 'Vendor Ltd' --app-version 1.0 \
  --shortcut 'bin\app.exe' --id Vendor.Demo >/dev/null
"$packer" extract "$work/reg.dat" "$work/reg.out" >/dev/null
check "registration options: written first" cmp -s "$work/reg.out/options.setup.txt" \
  <(printf 'uninstall=yes\r\npublisher=Vendor Ltd\r\nversion=1.0\r\nshortcut=bin\\app.exe\r\nid=Vendor.Demo\r\nname=Demo\r\nversion=0.9\r\n')
rm "$work/reg/options.setup.txt"
"$packer" create "$work/reg.dat" "$work/reg" --uninstall --publisher 'Фирма' >/dev/null
rm -rf "$work/reg.out" && "$packer" extract "$work/reg.dat" "$work/reg.out" >/dev/null
check "registration options: an options item of their own, in code page 1251" cmp -s \
  "$work/reg.out/options.setup.txt" <(printf 'uninstall=yes\r\npublisher=\xd4\xe8\xf0\xec\xe0\r\n')
"$packer" create "$work/noshort.dat" "$work/reg" --shortcut 'bin\missing.exe' 2>"$work/stderr" && status=0 || status=$?
check "a shortcut to no packed file: refused" test "$status" = 1
check "a shortcut to no packed file: said" grep -q 'shortcut=bin\\missing.exe names no file of the folder' "$work/stderr"
printf 'mine' > "$work/reg/uninstall.exe"
check "uninstall=yes with an uninstall.exe of the vendor's: refused" \
  fails "$packer" create "$work/clash.dat" "$work/reg" --uninstall
check "uninstall=yes with an uninstall.exe of the vendor's: said" grep -q 'holds uninstall.exe' "$work/stderr"
check "without uninstall=yes an uninstall.exe is a file like any other" \
  "$packer" create "$work/clash.dat" "$work/reg" >/dev/null

echo "$failures failed"
[ "$failures" = 0 ]
