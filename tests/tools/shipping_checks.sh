# The common ground of the shipping tests, sourced by them: the repository
# as the current folder, a scratch folder, Wine with the Windows tests'
# prefix (stopped, and the scratch removed, on exit), and `check`, which
# counts what fails. Ends with `finish`.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
repo=$PWD
work=$(mktemp -d)
wine_run=$repo/tests/wine/wine-run
export SETUP_WINE_BUILD=$repo/build/windows
trap '"$wine_run" --stop "$repo/build/windows"; rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
fails() { ! "$@"; }
winpath() { echo "Z:$1" | tr / '\\'; }
# The vendor branding both tests give (Cyrillic, quotes, a copyright sign,
# a four-part file version), as Windows reads it back.
readonly branding_options=(--product-name "Демо Про" --company-name 'ООО "Ромашка"' --file-description "Установка Демо"
  --legal-copyright "© 2026 Ромашка" --product-version 2.5.0 --file-version 2.5.0.17 --output-name "Demo Setup")
branding_read_back() {
  cat <<'EXPECTED'
FixedFileVersion=2.5.0.17
FixedProductVersion=2.5.0.0
ProductName=Демо Про
CompanyName=ООО "Ромашка"
FileDescription=Установка Демо
LegalCopyright=© 2026 Ромашка
ProductVersion=2.5.0.0
FileVersion=2.5.0.17
OriginalFilename=Demo Setup.exe
icon=same
EXPECTED
}
# dist_refused DIST OUTPUT DESCRIPTION EXPECTED-TEXT OUT [options...]: the
# test's function DIST, run as DIST OUT options..., fails; what it said, in
# the file OUTPUT, holds EXPECTED-TEXT; and $work/OUT holds nothing to ship.
dist_refused() {
  local dist=$1 output=$2 what=$3 text=$4 out=$5
  shift 5
  if "$dist" "$out" "$@"; then check "$what: refused" false; return; fi
  check "$what: refused, saying so" grep -q -- "$text" "$output"
  check "$what: nothing to ship" test -z "$(ls -A "$work/$out" 2>/dev/null)"
}
finish() {
  echo "$failures failed"
  [ "$failures" = 0 ]
}
