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
finish() {
  echo "$failures failed"
  [ "$failures" = 0 ]
}
