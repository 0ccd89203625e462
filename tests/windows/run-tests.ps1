# Runs the Windows tests natively on Windows, without Wine, from a tree
# built on Linux (./build.sh windows, or the CI's artifact of it).
#   pwsh tests/windows/run-tests.ps1 [-Build build/windows]
# from the top of the source tree, in an elevated PowerShell: Setup.exe asks
# for administrator rights, and only an elevated process may start it and
# send its window messages. Not elevated, the tests that drive Setup.exe
# are skipped, and the script says so.
param([string]$Build = "build/windows")
$ErrorActionPreference = "Stop"
$source = (Get-Location).Path
$tests = Join-Path $Build "tests"
$installer = Join-Path $Build "src/installer"

$principal = [Security.Principal.WindowsPrincipal][Security.Principal.WindowsIdentity]::GetCurrent()
if (-not $principal.IsInRole([Security.Principal.WindowsBuiltInRole]::Administrator)) {
  Write-Warning "not elevated: the tests that drive Setup.exe are skipped"
}

# The core tests read tests/data from here, not from Wine's drive Z:.
$env:SETUP_TEST_DATA = Join-Path $source "tests/data"
# The DLL-planting test plants these names beside Setup.exe and in its
# current directory; Windows ignores the variable itself and, unlike Wine,
# prefers such files by its own search order.
$plantable = (Get-Content (Join-Path $source "tests/e2e/plantable_dlls.txt")) -join ","
$env:WINEDLLOVERRIDES = "$plantable=n,b"

$failed = @()
function Run-Test([string]$Name, [string[]]$Arguments) {
  Write-Host "== $Name"
  & (Join-Path $tests "$Name.exe") @Arguments
  if ($LASTEXITCODE -ne 0) { $script:failed += $Name }
}

Run-Test "core_tests" @()
Run-Test "platform_tests" @()
# A disk that fills up needs a small volume of its own: left to Wine's run.
Run-Test "window_tests" @(
  (Join-Path $installer "Setup.exe"), (Join-Path $tests "marker.exe"), (Join-Path $tests "libplanted_dll.dll"),
  (Join-Path $installer "SetupWindowsRules.exe"), "--gtest_filter=-*DiskThatFillsUp*")

if ($failed.Count -gt 0) {
  Write-Host "failed: $($failed -join ', ')"
  exit 1
}
Write-Host "all Windows tests passed"
