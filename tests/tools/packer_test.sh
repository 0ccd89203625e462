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
rm -rf "$work/bad"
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

echo "$failures failed"
[ "$failures" = 0 ]
