#!/usr/bin/env bash
# Compressed data files: download size, fresh install time, packing time
# and memory of the one-file installer that `packer dist --one-file` makes,
# against the same stored (--store) and against the peer's compressed
# installers (NSIS, 64-bit: its default zlib, and solid LZMA), all in the
# same interleaved rounds under Wine, each into a fresh target.
#   bench/compression.sh [RUNS]    (default 3; expects the native and windows builds)
# Payloads:
#   real   programs as vendors ship them: stripped copies of the 64-bit PE
#          DLLs and programs of Debian's Wine, text documentation
#          (/usr/share/doc) and PNG images (/usr/share), about 170 MB
#   mixed  bench/run.sh's 2,000 files of incompressible bytes, 200 MiB
#   big    bench/run.sh's one 512 MiB file of incompressible bytes: ours
#          only, compressed against stored
# The peer compiles real and mixed in every round, so that packing times
# pair by round too.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
runs=${1:-3}
need_peer_compiler
results=$scratch/compression-results.txt
: > "$results"

if [ ! -f "$scratch/payloads/.versions" ]; then
  rm -rf "$scratch/payloads"
  "$repo/build/native/bench/make_payloads" "$scratch/payloads"
  touch "$scratch/payloads/.done" "$scratch/payloads/.versions"
fi
# Each payload with its options item, as a vendor's folder holds it: the
# one-file installer reads its options from its data file alone. mixed
# and big are links to run.sh's files.
payloads=$scratch/compression-payloads
for c in mixed big; do
  [ -f "$payloads/$c/options.setup.txt" ] && continue
  rm -rf "${payloads:?}/$c" && mkdir -p "$payloads"
  cp -al "$scratch/payloads/$c" "$payloads/$c"
  printf 'name=%s\r\n' "$c" > "$payloads/$c/options.setup.txt"
done
# The same files on every run of one machine: sorted lists, no clock.
real=$payloads/real
if [ ! -f "$real/options.setup.txt" ]; then
  rm -rf "$real" && mkdir -p "$real/bin" "$real/doc" "$real/icons"
  for f in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/*.{dll,exe}; do
    x86_64-w64-mingw32-strip -o "$real/bin/${f##*/}" "$f" 2>/dev/null || cp "$f" "$real/bin/"
  done
  n=0
  while read -r f; do
    n=$((n + 1)); zcat "$f" > "$real/doc/$n-$(basename "$f" .gz).txt"
  done < <(find /usr/share/doc -name '*.gz' -size -60k | sort | head -n 600)
  while read -r f; do
    n=$((n + 1)); cp "$f" "$real/icons/$n.png"
  done < <(find /usr/share -name '*.png' -size +2k | sort | head -n 300)
  printf 'name=real\r\n' > "$real/options.setup.txt"
fi
payload_of() { echo "$payloads/$1"; }

nsis() { make_peer "$(payload_of "$1")" "$3" "SetCompressor $2"; }  # nsis CASE COMPRESSION OUT.exe
dist() {  # dist CASE OUT [--store]: ours, as a vendor ships it
  rm -rf "$2"
  "$packer" dist "$(payload_of "$1")" --one-file --stub "$setup" --output-name Setup --out "$2" "${@:3}" >/dev/null
}
timed() {  # timed CASE METRIC COMMAND...
  local t0 t1
  sync
  t0=$(now); "${@:3}"; t1=$(now)
  record "$1" "$2" "$(echo "$t1 - $t0" | bc)"
}

# -- packing, interleaved: the installers of the last round are the ones run --
for r in $(seq "$runs"); do
  for c in real mixed big; do
    name=$(basename "$(payload_of "$c")")
    if [ "$c" = big ] && [ "$r" -gt 1 ]; then continue; fi
    order=(ours ours_store peer_lzma peer_zlib)
    [ $((r % 2)) = 1 ] || order=(peer_zlib peer_lzma ours_store ours)
    for p in "${order[@]}"; do
      case $p in
        ours) timed "$c" pack_ours dist "$c" "$scratch/c-$c" ;;
        ours_store) timed "$c" pack_ours_store dist "$c" "$scratch/s-$c" --store ;;
        peer_lzma) [ "$c" = big ] || timed "$c" pack_peer_lzma nsis "$c" "/SOLID lzma" "$scratch/peer-$c-lzma.exe" ;;
        peer_zlib) [ "$c" = big ] || timed "$c" pack_peer_zlib nsis "$c" zlib "$scratch/peer-$c-zlib.exe" ;;
      esac
    done
  done
done
installer_of() {  # installer_of CASE PROGRAM
  case $2 in
    ours) echo "$scratch/c-$1/$name/Setup.exe" ;;
    ours_store) echo "$scratch/s-$1/$name/Setup.exe" ;;
    peer_lzma | peer_zlib) echo "$scratch/peer-$1-${2#peer_}.exe" ;;
  esac
}

start_wine
mkdir -p "$scratch/targets"
rm -rf "${scratch:?}/targets/"*
for r in $(seq "$runs"); do
  for c in real mixed big; do
    name=$(basename "$(payload_of "$c")")
    programs=(ours ours_store peer_lzma peer_zlib)
    [ "$c" != big ] || programs=(ours ours_store)
    [ $((r % 2)) = 1 ] || programs=($(printf '%s\n' "${programs[@]}" | tac))
    for p in "${programs[@]}"; do
      target=$scratch/targets/$p-$c
      installer=$(installer_of "$c" "$p")
      prepare "$installer"
      if [[ $p == ours* ]]; then
        measure_install "$installer" "$target"
        record "$c" "$p" "$(echo "$startup / 1000 + $ours" | bc -l)"
        record "$c" "${p}_mib" "$(echo "($peak - $idle) / 1024" | bc -l)"
      else
        "$wine_run" "$driver" run "$installer" /S /NCRC "/D=$(winpath "$target")" > "$scratch/driver.out" 2>&1
        record "$c" "$p" "$(driver_value run_s)"
      fi
      if [ "$r" = 1 ]; then
        if diff -rq "$(payload_of "$c")" "$target" >/dev/null; then record "$c" identical 1
        else record "$c" identical 0; fi
      fi
      rm -rf "$target"
    done
  done
done

# -- the table ---------------------------------------------------------------
row() { printf '%-7s %-20s %-20s %-20s %-20s\n' "$@"; }
mb() { echo "scale=1; $(stat -c %s "$1") / 1000000" | bc; }
echo
echo "Download (the one-file installer), MB:"
printf '%-7s %9s %9s %10s %10s %10s %14s %14s\n' payload payload ours ours_store peer_lzma peer_zlib ours/peer_lzma ours/peer_zlib
for c in real mixed big; do
  name=$(basename "$(payload_of "$c")")
  size=$(find "$(payload_of "$c")" -type f -printf "%s\n" | awk "{s += \$1} END {print s}")
  ours=$(stat -c %s "$(installer_of "$c" ours)")
  if [ "$c" = big ]; then lzma=- zlib=- to_lzma=- to_zlib=-; else
    lzma=$(mb "$(installer_of "$c" peer_lzma)"); zlib=$(mb "$(installer_of "$c" peer_zlib)")
    to_lzma=$(echo "$ours / $(stat -c %s "$(installer_of "$c" peer_lzma)")" | bc -l | xargs printf '%.3f')
    to_zlib=$(echo "$ours / $(stat -c %s "$(installer_of "$c" peer_zlib)")" | bc -l | xargs printf '%.3f')
  fi
  printf '%-7s %9.1f %9s %10s %10s %10s %14s %14s\n' "$c" "$(echo "$size / 1000000" | bc -l)" \
    "$(mb "$(installer_of "$c" ours)")" "$(mb "$(installer_of "$c" ours_store)")" "$lzma" "$zlib" "$to_lzma" "$to_zlib"
done
echo
echo "Fresh install, start to exit, s, median [min-max] of $runs rounds; ratios paired by round (peer: /S /NCRC)"
row payload ours ours_store peer_lzma peer_zlib
for c in real mixed big; do
  row "$c" "$(values "$c" ours | range)" "$(values "$c" ours_store | range)" "$(values "$c" peer_lzma | range)" \
    "$(values "$c" peer_zlib | range)"
done
row payload ours/peer_lzma ours/peer_zlib ours/ours_store "ours +idle MiB"
for c in real mixed big; do
  row "$c" "$(paired "$c" ours peer_lzma)" "$(paired "$c" ours peer_zlib)" "$(paired "$c" ours ours_store)" \
    "$(values "$c" ours_mib | range)"
done
echo
echo "Packing (packer dist --one-file; the peer: makensis), s, median [min-max]; ratios paired by round"
row payload ours ours_store peer_lzma peer_zlib
for c in real mixed big; do
  row "$c" "$(values "$c" pack_ours | range)" "$(values "$c" pack_ours_store | range)" \
    "$(values "$c" pack_peer_lzma | range)" "$(values "$c" pack_peer_zlib | range)"
done
row payload ours/peer_lzma ours/peer_zlib
for c in real mixed; do
  row "$c" "$(paired "$c" pack_ours pack_peer_lzma)" "$(paired "$c" pack_ours pack_peer_zlib)"
done
echo
echo "installed trees identical to the payloads: $(grep -c ' identical 1$' "$results") of 10"
echo "Setup.exe: $(stat -c %s "$setup") bytes; cores: $(nproc)"
