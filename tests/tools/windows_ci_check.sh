#!/usr/bin/env bash
# The Windows CI workflow, checked as far as a Linux machine can: it
# parses, its jobs build here and run there, and every file it names
# exists once the Windows build is done.
#   windows_ci_check.sh SOURCE_DIR WINDOWS_BUILD_DIR
set -euo pipefail
source=$1 build=$2
python3 - "$source" "$build" <<'PY'
import os, re, sys, yaml
source, build = sys.argv[1:]
workflow = yaml.safe_load(open(os.path.join(source, ".github/workflows/windows.yml")))
jobs = workflow["jobs"]
assert jobs["build"]["runs-on"].startswith("ubuntu") and jobs["test"]["runs-on"].startswith("windows"), "runners"
assert jobs["test"]["needs"] == "build", "the test job waits for the build"

def where(path):  # a path of the workflow, in this tree
    path = path.strip()
    if path.startswith("build/windows/"):
        return os.path.join(build, path[len("build/windows/"):])
    return os.path.join(source, path)

missing = []
for name, job in jobs.items():
    for step in job["steps"]:
        for path in step.get("with", {}).get("path", "").splitlines():
            if path.strip() and path.strip() != "build/windows" and not os.path.exists(where(path)):
                missing.append(f"{name}: {path.strip()}")
        # Every file a command names: the scripts and ./build.sh's command.
        for word in re.findall(r"[\w./-]+", step.get("run", "")):
            if ("/" in word or word.endswith((".sh", ".ps1"))) and not word.startswith("build/"):
                if not os.path.exists(where(word)):
                    missing.append(f"{name}: {word}")
        if "./build.sh" in step.get("run", ""):
            command = step["run"].split("./build.sh", 1)[1].split()[0]
            if f"\n  {command})" not in open(os.path.join(source, "build.sh")).read():
                missing.append(f"{name}: ./build.sh {command}")
script = open(os.path.join(source, "tests/windows/run-tests.ps1")).read()
for program in re.findall(r'"(\w+)\.exe"', script) + re.findall(r'Run-Test "(\w+)"', script):
    for folder in ("tests", "src/installer"):
        if os.path.exists(os.path.join(build, folder, program + ".exe")):
            break
    else:
        missing.append(f"run-tests.ps1: {program}.exe")
if missing:
    sys.exit("windows_ci_check: missing: " + ", ".join(missing))
print("windows_ci_check: the workflow parses and everything it names exists")
PY
