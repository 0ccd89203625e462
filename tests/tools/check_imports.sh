#!/usr/bin/env bash
# Setup.exe may import only DLLs that Windows always takes from the system
# folder (KnownDLLs), plus comctl32 through the manifest's side-by-side
# dependency: a DLL planted beside the installer must never be loaded.
set -euo pipefail
allowed='^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|msvcrt|comdlg32|shlwapi|comctl32)\.dll$'
status=0
while read -r dll; do
  if [[ ${dll,,} =~ $allowed ]]; then echo "ok: $dll"; else echo "NOT ALLOWED: $dll"; status=1; fi
done < <(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
exit $status
