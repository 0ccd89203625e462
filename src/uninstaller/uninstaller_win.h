// The uninstaller: the Setup.exe that an installation wrote into its
// target folder (pack/binding.h: BindingKind::Uninstaller). Started from
// Apps & features, or by hand, it asks once and removes what the install
// record beside it lists, the Start menu shortcut and the program's entry
// in Apps & features, and last itself and the folder, once empty.
#pragma once

// Runs it; the process's exit code: 0 all removed, 1 the user said No,
// 2 the record is damaged or missing (nothing removed), 3 files that a
// program holds stayed (named to the user; run it again later).
int RunUninstaller(const wchar_t* commandLine);
