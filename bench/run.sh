#!/usr/bin/env bash
# Installation speed, start-up, memory and size of Setup.exe under Wine on a
# virtual display, side by side with the installer a user would take
# instead (the peer: a stored NSIS installer of the same payload, run as
# /S /NCRC and as shipped, with its CRC check), with the least a Win32
# program can spend (the floor: plain CreateFileW/WriteFile/CloseHandle)
# and with `cp -r`. Ours runs on data files with checksums (the packer's
# default) and without. Every program is timed from start to exit from
# inside Wine, in the same interleaved rounds.
#   bench/run.sh [RUNS]      (default 3; expects the native and windows builds)
# With SETUP_BENCH_BEFORE=OTHER/Setup.exe (an earlier build), that program
# runs too, on the same data files in the same rounds, and the table pairs
# ours with it: a change's cost or gain, measured in one run.
# Scratch space: $SETUP_BENCH_DIR (default /var/tmp/setup-bench), outside
# the repository; the payloads are made once and kept there.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
runs=${1:-3}
floor_exe=$repo/build/windows/bench/floor.exe
before=${SETUP_BENCH_BEFORE:-}
need_peer_compiler
results=$scratch/results.txt
: > "$results"

# -- payloads and data files, made once ------------------------------------
# (.versions: made by a maker that writes the next versions too)
if [ ! -f "$scratch/payloads/.versions" ]; then
  rm -rf "$scratch/payloads"
  "$repo/build/native/bench/make_payloads" "$scratch/payloads"
  touch "$scratch/payloads/.done" "$scratch/payloads/.versions"
fi
cases=(big big-scrambled mixed small)
# What updates install over big, mixed and small: their next versions, and
# (mixed and small) every file changed.
versions=(big-next mixed-next small-next mixed-all small-all)
payload_of() { echo "$scratch/payloads/${1%-scrambled}"; }
for c in "${cases[@]}" "${versions[@]}"; do
  for variant in "" -plain; do
    [[ $c != *-next && $c != *-all || -z $variant ]] || continue
    dist=$scratch/dist-$c$variant
    mkdir -p "$dist"
    cp "$setup" "$dist/Setup.exe"
    # Options beside the data file, so the installed tree is the payload alone.
    printf 'name=Bench\r\n' > "$dist/options.setup.txt"
    # Made anew by a newer packer: the format may have grown.
    if [ ! "$dist/$c.dat" -nt "$packer" ]; then
      options=(); [[ $c == *-scrambled ]] && options=(--scramble '*')
      [ -z "$variant" ] || options+=(--no-checksums)
      "$packer" create "$dist/$c.dat" "$(payload_of "$c")" "${options[@]}" >/dev/null
    fi
  done
done
if [ -n "$before" ]; then
  for c in "${cases[@]}" "${versions[@]}"; do
    dist=$scratch/dist-$c-before
    mkdir -p "$dist"
    cp "$before" "$dist/Setup.exe"
    cp "$scratch/dist-$c/options.setup.txt" "$dist/"
    ln -f "$scratch/dist-$c/$c.dat" "$dist/$c.dat"
  done
fi
# The one-file installer of big: Setup.exe carrying its data file, which
# holds its options too (it reads none from disk). Both forms then read
# the same bytes before their runs.
one=$scratch/dist-big-one
rm -rf "$one" && mkdir -p "$one/payload"
cp -al "$scratch/payloads/big/." "$one/payload/"
printf 'name=Bench\r\n' > "$one/payload/options.setup.txt"
"$packer" create "$one/big.dat" "$one/payload" >/dev/null
"$packer" join "$setup" "$one/big.dat" "$one/Setup.exe" >/dev/null
rm -rf "$one/big.dat" "$one/payload"

# -- the peer: a stored 64-bit NSIS installer of each payload, made once -----
for p in big mixed small "${versions[@]}"; do
  peer=$scratch/peer-$p.exe
  [ -f "$peer" ] && continue
  make_peer "$scratch/payloads/$p" "$peer" "SetCompress off"
done
floor_cases=" mixed small "  # the floor installer takes plain entries only

# -- the packer's own speed, against tar -------------------------------------
for c in big mixed; do
  for r in $(seq "$runs"); do
    sync
    t0=$(now); "$packer" create "$scratch/packer-$c.dat" "$scratch/payloads/$c" >/dev/null; t1=$(now)
    "$packer" verify "$scratch/packer-$c.dat" >/dev/null; t2=$(now)
    tar -cf "$scratch/packer-$c.tar" -C "$scratch/payloads" "$c"; t3=$(now)
    record "$c" packer_create "$(echo "$t1 - $t0" | bc)"
    record "$c" packer_verify "$(echo "$t2 - $t1" | bc)"
    record "$c" tar_create "$(echo "$t3 - $t2" | bc)"
    rm -f "$scratch/packer-$c.dat" "$scratch/packer-$c.tar"
  done
done

start_wine

# Each target is deleted right after its run, untimed: installed trees left
# on disk slow down later writes of every program. In the first round the
# tree is first compared with the payload.
mkdir -p "$scratch/targets"
rm -rf "${scratch:?}/targets/"*
check_and_delete() {  # check_and_delete METRIC TARGET
  if [ "$r" = 1 ]; then
    if diff -rq "$(payload_of "$c")" "$2" >/dev/null; then record "$c" "$1" 1; else record "$c" "$1" 0; fi
  fi
  rm -rf "$2"
}
# A program that installs by itself, timed from start to exit:
#   run_alone METRIC TARGET PROGRAM [ARGUMENTS...]
run_alone() {
  local metric=$1 target=$2
  shift 2
  "$wine_run" "$driver" run "$@" > "$scratch/driver.out" 2>&1
  record "$c" "$metric" "$(driver_value run_s)"
  check_and_delete "${metric}_identical" "$target"
}
# One timed run of each program on case $c in round $r; each leaves its
# target deleted.
run_ours() {  # run_ours [-plain]: on the data file with checksums, or without
  # Press to exit, start-up, idle and peak memory.
  local variant=${1:-} target=$scratch/targets/ours-$c
  local dist=$scratch/dist-$c$variant suffix=${variant/-/_}
  prepare "$dist/Setup.exe" "$dist/$c.dat"
  measure_install "$dist/Setup.exe" "$target"
  record "$c" "ours$suffix" "$ours"
  record "$c" "startup_ms$suffix" "$startup"
  record "$c" "ours_total$suffix" "$(echo "$startup / 1000 + $ours" | bc -l)"
  record "$c" "idle_kib$suffix" "$idle"
  record "$c" "peak_kib$suffix" "$peak"
  [ "$variant" != -one ] || rm -f "$target/options.setup.txt"
  check_and_delete "identical$suffix" "$target"
}
run_ours_plain() { run_ours -plain; }
run_ours_one() { [ "$c" != big ] || run_ours -one; }
run_ours_before() { [ -z "$before" ] || run_ours -before; }

run_peer() {  # from start to exit, silently into the same kind of target
  [[ $c != *-scrambled ]] || return 0
  local target=$scratch/targets/peer-$c
  prepare "$scratch/peer-$c.exe"
  run_alone peer "$target" "$scratch/peer-$c.exe" /S /NCRC "/D=$(winpath "$target")"
}

run_peer_crc() {  # the peer as shipped: it checks its CRC before it installs
  [[ $c != *-scrambled ]] || return 0
  local target=$scratch/targets/peer-crc-$c
  prepare "$scratch/peer-$c.exe"
  run_alone peer_crc "$target" "$scratch/peer-$c.exe" /S "/D=$(winpath "$target")"
}

run_floor() {
  [[ $floor_cases == *" $c "* ]] || return 0
  local target=$scratch/targets/floor-$c
  prepare "$floor_exe" "$scratch/dist-$c/$c.dat"
  run_alone floor "$target" "$floor_exe" "$(winpath "$scratch/dist-$c/$c.dat")" "$(winpath "$target")"
}

run_cp() {  # cp -r of the same payload into the same kind of target
  local target=$scratch/targets/cp-$c
  prepare "$(payload_of "$c")"
  t0=$(now); cp -r "$(payload_of "$c")" "$target"; t1=$(now)
  record "$c" cp "$(echo "$t1 - $t0" | bc)"
  rm -rf "$target"
}

# -- reinstalls: a payload's installed tree, installed over ----------------
# The tree is written by cp -r and flushed before the timing starts, as
# when an update comes days after the install. Over it goes the same
# payload (full: a repair), its next version (update) or, for mixed and
# small, the version with every file changed at its size (all: the worst
# case for a comparison). On this machine's file system, and on one without ext4's
# replace rules, where renaming or truncating over a file forces its
# successor's data out and frees the old blocks at once (auto_da_alloc,
# discard): an ext4 image mounted here without them, else tmpfs.
other=$scratch/other-fs
other_kind=
if ! mountpoint -q "$other"; then
  mkdir -p "$other"
  rm -f "$scratch/other-fs.img"
  truncate -s 3G "$scratch/other-fs.img"
  if mkfs.ext4 -q -F -E nodiscard "$scratch/other-fs.img" &&
    mount -o loop,noauto_da_alloc,nodiscard "$scratch/other-fs.img" "$other" 2>/dev/null; then
    other_kind="an ext4 image mounted loop,noauto_da_alloc,nodiscard"
  elif mount -t tmpfs -o size=3g tmpfs "$other" 2>/dev/null; then
    other_kind=tmpfs
  fi
fi
trap '"$wine_run" --stop "$scratch"; ! mountpoint -q "$other" || umount "$other"' EXIT
reinstall_file_systems=(disk); [ -z "$other_kind" ] || reinstall_file_systems+=(other)
reinstall_cases=(big-full big-update mixed-full mixed-update mixed-all small-full small-update small-all)
# The payload a reinstall case installs.
installed_by() {
  case ${1#*-} in full) echo "${1%-*}" ;; update) echo "${1%-*}-next" ;; all) echo "${1%-*}-all" ;; esac
}
# Where a reinstall's time goes, per byte (big) and per file (small): ours
# also without checksums, and the floor installer overwriting in place as
# the peer does and replacing through a file beside, the least a replace
# that keeps the old file until the new one is complete can spend.
breakdown_cases=" big-full small-full "
# reinstall PROGRAM FS: ours, ours-plain, ours-before, floor, floor-replace
# or the peer installing case $c (PAYLOAD-full, -update or -all) over the
# payload's tree on the file system FS (disk or other).
reinstall() {
  local program=$1 fs=$2 new target seconds
  new=$(installed_by "$c")
  target=$([ "$fs" = other ] && echo "$other" || echo "$scratch/targets")/re-$program
  rm -rf "$target"
  cp -r "$scratch/payloads/${c%-*}" "$target"
  case $program in
    ours*)
      local dist=$scratch/dist-$new${program#ours}
      prepare "$dist/Setup.exe" "$dist/$new.dat"
      measure_install "$dist/Setup.exe" "$target"
      seconds=$(echo "$startup / 1000 + $ours" | bc -l) ;;
    floor*)
      local data=$scratch/dist-$new/$new.dat mode=; [ "$program" = floor ] || mode=replace
      prepare "$floor_exe" "$data"
      "$wine_run" "$driver" run "$floor_exe" "$(winpath "$data")" "$(winpath "$target")" $mode > "$scratch/driver.out" 2>&1
      seconds=$(driver_value run_s) ;;
    peer)
      prepare "$scratch/peer-$new.exe"
      "$wine_run" "$driver" run "$scratch/peer-$new.exe" /S /NCRC "/D=$(winpath "$target")" > "$scratch/driver.out" 2>&1
      seconds=$(driver_value run_s) ;;
  esac
  record "$c@$fs" "$program" "$seconds"
  if [ "$r" = 1 ]; then
    if diff -rq "$scratch/payloads/$new" "$target" >/dev/null; then record "$c@$fs" "identical_$program" 1
    else record "$c@$fs" "identical_$program" 0; fi
  fi
  rm -rf "$target"
}

for r in $(seq "$runs"); do
  # Whoever runs first in a round meets a different machine: the order
  # turns round every round.
  order=(ours ours_before ours_plain ours_one peer peer_crc floor cp)
  [ $((r % 2)) = 1 ] || order=(cp floor peer_crc peer ours_one ours_plain ours_before ours)
  for c in "${cases[@]}"; do
    for program in "${order[@]}"; do "run_$program"; done
  done
  # Wine's start-up floor: an empty program started the same way.
  "$wine_run" "$driver" floor "$empty" > "$scratch/driver.out" 2>&1
  record floor startup_ms "$(driver_value startup_ms)"
  for c in "${reinstall_cases[@]}"; do
    reinstallers=(ours ${before:+ours-before} peer)
    [[ $breakdown_cases != *" $c "* ]] || reinstallers+=(ours-plain floor-replace floor)
    [ $((r % 2)) = 1 ] || reinstallers=($(printf '%s\n' "${reinstallers[@]}" | tac))
    for fs in "${reinstall_file_systems[@]}"; do
      for program in "${reinstallers[@]}"; do reinstall "$program" "$fs"; done
    done
  done
done
rm -rf "$scratch/targets"

# -- the table ---------------------------------------------------------------
spread() { values "$1" "$2" | sort -g | awk '{v[NR]=$1} END {if (NR && v[1] > 0) printf "%.0f%%", (v[NR] - v[1]) / v[1] * 100; else print "-"}'; }
size_mib() { du -sm "$(payload_of "$1")" | cut -f1; }

floor=$(median floor startup_ms)
echo
echo "Setup.exe under Wine vs cp -r, median of $runs runs (spread = (max - min) / min)"
printf '%-14s %9s %8s %8s %8s %7s %10s %10s %10s %9s\n' payload ours_s MB/s spread cp_s ratio peak_MiB +idle_MiB startup_ms -floor_ms
for c in "${cases[@]}"; do
  ours=$(median "$c" ours); cp=$(median "$c" cp)
  peak=$(median "$c" peak_kib); idle=$(median "$c" idle_kib); startup=$(median "$c" startup_ms)
  printf '%-14s %9.2f %8.0f %8s %8.2f %7.2f %10.1f %10.1f %10.1f %9.1f\n' "$c" "$ours" \
    "$(echo "$(size_mib "$c") * 1.048576 / $ours" | bc -l)" "$(spread "$c" ours)" "$cp" \
    "$(echo "$ours / $cp" | bc -l)" "$(echo "$peak / 1024" | bc -l)" "$(echo "($peak - $idle) / 1024" | bc -l)" \
    "$startup" "$(echo "$startup - $floor" | bc -l)"
done
echo "cp -r spread: $(for c in "${cases[@]}"; do printf '%s %s  ' "$c" "$(spread "$c" cp)"; done)"
echo
echo "Against the peer and the floor: start to exit, median [min-max] of $runs rounds; ratios paired by round"
echo "(ours: data files with checksums; ours_plain: without; peer: NSIS /NCRC; peer_crc: NSIS as shipped)"
row() { printf '%-8s %-19s %-19s %-19s %-19s\n' "$@"; }
row payload ours_s ours_plain_s ours/ours_plain "(cp_s)"
for c in "${cases[@]}"; do
  row "$c" "$(values "$c" ours_total | range)" "$(values "$c" ours_total_plain | range)" \
    "$(paired "$c" ours_total ours_total_plain)" "$(values "$c" cp | range)"
done
echo
row payload peer_s ours/peer peer_crc_s ours/peer_crc
for c in "${cases[@]}"; do
  [[ $c == *-scrambled ]] && continue
  row "$c" "$(values "$c" peer | range)" "$(paired "$c" ours_total peer)" \
    "$(values "$c" peer_crc | range)" "$(paired "$c" ours_total peer_crc)"
done
if [ -n "$before" ]; then
  echo
  echo "Against the earlier build ($before), with checksums, paired by round:"
  row payload ours_s before_s ours/before "startup_ms ours/before"
  for c in "${cases[@]}"; do
    row "$c" "$(values "$c" ours_total | range)" "$(values "$c" ours_total_before | range)" \
      "$(paired "$c" ours_total ours_total_before)" \
      "$(values "$c" startup_ms | range | cut -d' ' -f1)/$(values "$c" startup_ms_before | range | cut -d' ' -f1)"
  done
fi
echo
echo "Reinstall over the installed tree (flushed first), start to exit, median [min-max] of $runs rounds;"
echo "ratios paired by round. disk: $(findmnt -no FSTYPE,OPTIONS -T "$scratch" | cut -c1-60)"
[ -z "$other_kind" ] && echo "other: none (mounting needs root)" || echo "other: $other_kind"
row payload ours_disk_s peer_disk_s ours/peer_disk "ours/ours_fresh_disk"
for c in "${reinstall_cases[@]}"; do
  fresh=$(values "${c%-*}" ours_total | range | cut -d' ' -f1)
  row "$c" "$(values "$c@disk" ours | range)" "$(values "$c@disk" peer | range)" \
    "$(paired "$c@disk" ours peer)" "$(echo "$(values "$c@disk" ours | range | cut -d' ' -f1) / $fresh" | bc -l | xargs printf '%.2f')"
done
if [ -n "$other_kind" ]; then
  echo
  row payload ours_other_s peer_other_s ours/peer_other "ours disk/other"
  for c in "${reinstall_cases[@]}"; do
    row "$c" "$(values "$c@other" ours | range)" "$(values "$c@other" peer | range)" "$(paired "$c@other" ours peer)" \
      "$(paste <(values "$c@disk" ours) <(values "$c@other" ours) | awk '$2 > 0 {print $1 / $2}' | range)"
  done
fi
if [ -n "$before" ]; then
  echo
  row payload "ours/before disk" "ours/before other"
  for c in "${reinstall_cases[@]}"; do
    row "$c" "$(paired "$c@disk" ours ours-before)" "$(paired "$c@other" ours ours-before)"
  done
fi
echo
echo "Where a reinstall's time goes, paired by round: the checks (ours/ours_plain), the program's own"
echo "share over the least replace (ours_plain/floor_replace), what replacing costs over overwriting in"
echo "place (floor_replace/floor); ours and the least replace per GiB (big) or per file (small)"
row "payload@fs" ours/ours_plain ours_plain/floor_replace floor_replace/floor "ours, floor_replace"
for c in $breakdown_cases; do
  for fs in "${reinstall_file_systems[@]}"; do
    if [ "${c%-*}" = big ]; then unit="$(du -sm "$scratch/payloads/big" | cut -f1) / 1024"; per=s/GiB
    else unit="$(find "$scratch/payloads/${c%-*}" -type f | wc -l) / 1000"; per=ms/file; fi
    row "$c@$fs" "$(paired "$c@$fs" ours ours-plain)" "$(paired "$c@$fs" ours-plain floor-replace)" \
      "$(paired "$c@$fs" floor-replace floor)" \
      "$(for p in ours floor-replace; do echo "$(median "$c@$fs" "$p") / ($unit)" | bc -l; done | xargs printf '%.3f, %.3f') $per"
  done
done
echo "reinstalled trees identical to the payloads: $(grep -c '@[a-z]* identical_[a-z-]* 1$' "$results") of" \
  "$((((${before:+1} + 2) * ${#reinstall_cases[@]} + 3 * $(wc -w <<< "$breakdown_cases")) * ${#reinstall_file_systems[@]}))"
echo
row payload floor_s ours/floor
for c in $floor_cases; do
  row "$c" "$(values "$c" floor | range)" "$(paired "$c" ours_total floor)"
done
echo
echo "One file against two (big): start-up and memory, median [min-max] of $runs rounds"
row form startup_ms peak_MiB +idle_MiB
for suffix in "" _one; do
  row "${suffix:-_two}" "$(values big "startup_ms$suffix" | range)" \
    "$(values big "peak_kib$suffix" | awk '{print $1 / 1024}' | range)" \
    "$(paste <(values big "peak_kib$suffix") <(values big "idle_kib$suffix") | awk '{print ($1 - $2) / 1024}' | range)"
done
row "one-two" "$(paste <(values big startup_ms_one) <(values big startup_ms) | awk '{print $1 - $2}' | range)" \
  "(startup_ms, paired by round)"
echo "peer and floor trees identical to the payloads: $(grep -c '_identical 1$' "$results") of 8"
echo "Wine start-up floor (empty program): ${floor} ms, spread $(spread floor startup_ms)"
echo "installed trees identical to the payloads: $(grep -c ' identical\(_plain\|_one\|_before\)\? 1$' "$results") of $(((${before:+1} + 2) * ${#cases[@]} + 1))"
echo "Setup.exe: $(stat -c %s "$setup") bytes"
echo "SHA-256 of 512 MiB: natively $("$repo/build/native/bench/hash_speed"), under Wine $("$wine_run" "$repo/build/windows/bench/hash_speed.exe" | tr -d '\r')"
echo
echo "packer, median of $runs runs:"
printf '%-8s %10s %10s %10s\n' payload create_s verify_s tar_cf_s
for c in big mixed; do
  printf '%-8s %10.2f %10.2f %10.2f\n' "$c" "$(median "$c" packer_create)" "$(median "$c" packer_verify)" "$(median "$c" tar_create)"
done
