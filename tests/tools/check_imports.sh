#!/usr/bin/env bash
# Setup.exe may import only DLLs that Windows always maps from the system
# folder (KnownDLLs) and whose own imports, under Wine too, plant nothing:
# kernel32 and msvcrt. Everything else (user32, gdi32, comctl32, shell32...)
# is bound after start-up, from the system folder only; the planting test
# (tests/e2e/dll_planting_test.cpp) shows why each other import would be a
# hole.
set -euo pipefail
allowed='^(kernel32|msvcrt)\.dll$'
status=0
while read -r dll; do
  if [[ ${dll,,} =~ $allowed ]]; then echo "ok: $dll"; else echo "NOT ALLOWED: $dll"; status=1; fi
done < <(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
exit $status
