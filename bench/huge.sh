#!/usr/bin/env bash
# A payload beyond what one data file holds (make_payloads FOLDER huge: 5.2
# GiB in 12,000 files of mixed sizes). `packer dist` splits it into data
# files beside one bound Setup.exe, which installs them all under Wine on a
# virtual display. Timed against `cp -r` of the same tree, and per GiB
# against the 512 MiB payload (big) made and installed the same way, in
# the same interleaved rounds; with peak memory above idle. Slow, hence
# apart from run.sh:
#   bench/huge.sh [RUNS]     (default 1; ./build.sh bench huge [RUNS])
# Scratch space: $SETUP_BENCH_DIR (default /var/tmp/setup-bench), about
# 20 GB while it runs; the payloads are made once and kept there.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
runs=${1:-1}
make_payloads=$repo/build/native/bench/make_payloads
results=$scratch/huge-results.txt
: > "$results"
seconds_since() { echo "$(now) - $1" | bc; }

# -- payloads, made once -------------------------------------------------------
if [ ! -f "$scratch/payloads/.done" ]; then
  rm -rf "$scratch/payloads"
  "$make_payloads" "$scratch/payloads"
  touch "$scratch/payloads/.done"
fi
if [ ! -f "$scratch/payloads/.huge-done" ]; then
  rm -rf "$scratch/payloads/huge"
  "$make_payloads" "$scratch/payloads" huge
  touch "$scratch/payloads/.huge-done"
fi
cases=(big huge)
gib() { du -sb "$scratch/payloads/$1" | awk '{print $1 / 2^30}'; }

# -- the installers, through packer dist as a vendor makes them -----------------
# The payload with the options item a vendor ships (hard links: no copy).
dists=$scratch/huge-dist
rm -rf "$dists"
for c in "${cases[@]}"; do
  mkdir -p "$dists/source/$c"
  cp -al "$scratch/payloads/$c/." "$dists/source/$c/"
  printf 'name=%s\r\n' "$c" > "$dists/source/$c/options.setup.txt"
  sync
  t0=$(now)
  "$packer" dist "$dists/source/$c" --out "$dists/$c" --stub "$setup" > "$scratch/dist.out"
  record "$c" packer_dist "$(seconds_since "$t0")"
  record "$c" volumes "$(ls "$dists/$c/$c/"*.dat | wc -l)"
  # The zip holds every file, past 4 GiB through its Zip64 records.
  python3 - "$dists/$c/$c.zip" "$dists/$c/$c" > "$scratch/zip.out" <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    sizes = {i.filename.split('/', 1)[1]: i.file_size for i in z.infolist() if not i.is_dir()}
on_disk = {n: os.path.getsize(os.path.join(sys.argv[2], n)) for n in os.listdir(sys.argv[2])}
print('zip_matches', int(sizes == on_disk), 'zip_gib', os.path.getsize(sys.argv[1]) / 2**30)
PY
  record "$c" zip_matches "$(awk '{print $2}' "$scratch/zip.out")"
  record "$c" zip_gib "$(awk '{print $4}' "$scratch/zip.out")"
  rm "$dists/$c/$c.zip"
done

start_wine

mkdir -p "$scratch/targets"
rm -rf "${scratch:?}/targets/"*
run_ours() {
  local target=$scratch/targets/ours-$c
  prepare "$dists/$c/$c"
  measure_install "$dists/$c/$c/Setup.exe" "$target"
  record "$c" ours "$ours"
  record "$c" idle_kib "$idle"
  record "$c" peak_kib "$peak"
  rm -f "$target/options.setup.txt"
  if [ "$r" = 1 ]; then
    if diff -rq "$scratch/payloads/$c" "$target" >/dev/null; then record "$c" identical 1; else record "$c" identical 0; fi
  fi
  rm -rf "$target"
}
run_cp() {
  local target=$scratch/targets/cp-$c
  prepare "$scratch/payloads/$c"
  t0=$(now); cp -r "$scratch/payloads/$c" "$target"; record "$c" cp "$(seconds_since "$t0")"
  rm -rf "$target"
}
for r in $(seq "$runs"); do
  order=(ours cp); [ $((r % 2)) = 1 ] || order=(cp ours)
  for c in "${cases[@]}"; do
    for program in "${order[@]}"; do "run_$program"; done
  done
done
rm -rf "$scratch/targets" "$dists"

# -- the table -------------------------------------------------------------------
echo
echo "Installing a payload beyond one data file under Wine, median [min-max] of $runs rounds"
printf '%-6s %6s %8s %-20s %7s %-20s %7s %-20s %-20s %10s\n' payload GiB volumes ours_s GiB/s cp_s GiB/s ours/cp \
  ours_s_per_GiB +peak_MiB
for c in "${cases[@]}"; do
  size=$(gib "$c")
  ours=$(median "$c" ours); cp=$(median "$c" cp)
  printf '%-6s %6.2f %8s %-20s %7.2f %-20s %7.2f %-20s %-20s %10.1f\n' "$c" "$size" "$(median "$c" volumes)" \
    "$(values "$c" ours | range)" "$(echo "$size / $ours" | bc -l)" "$(values "$c" cp | range)" \
    "$(echo "$size / $cp" | bc -l)" \
    "$(paste <(values "$c" ours) <(values "$c" cp) | awk '{print $1 / $2}' | range)" \
    "$(values "$c" ours | awk -v s="$size" '{print $1 / s}' | range)" \
    "$(paste <(values "$c" peak_kib) <(values "$c" idle_kib) | awk '{print ($1 - $2) / 1024}' | sort -g | tail -n 1)"
done
# The disk's own share: cp -r's cost per GiB grows the same way when its
# writes outrun what the page cache holds back.
per_gib_growth() { paste <(values huge "$1") <(values big "$1") |
  awk -v h="$(gib huge)" -v b="$(gib big)" '{print ($1 / h) / ($2 / b)}' | range; }
echo "cost per GiB, huge against big, paired by round: ours $(per_gib_growth ours), cp -r $(per_gib_growth cp)"
echo "peer (NSIS): no installer of huge; NSIS cannot make one with more than 2 GiB of data"
for c in "${cases[@]}"; do
  echo "packer dist of $c: $(median "$c" packer_dist) s ($(echo "$(gib "$c") / $(median "$c" packer_dist)" | bc -l |
    xargs printf '%.2f') GiB/s, data files, zip and all); zip of $(median "$c" zip_gib | xargs printf '%.2f') GiB" \
    "lists every file: $(median "$c" zip_matches)"
done
echo "installed trees identical to the payloads: $(grep -c ' identical 1$' "$results") of ${#cases[@]}"
