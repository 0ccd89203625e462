// The data file this installer installs, as its binding says (see
// pack/binding.h): the first data file beside it, the one beside it that
// it is bound to, or the one inside its own file.
#pragma once

#include <string>

#include "pack/binding.h"

// The data file's path: for a bound installer the first data file in
// `folder` with the bound identity, for one that carries its payload
// `programPath`. Empty when there is none.
std::string FindPayload(const Binding& binding, const std::string& folder, const std::string& programPath);

// Opens the data file at `path` as the archive, as OpenArchive does. A
// bound installer takes nothing but its own payload: another data file, or
// one that no longer is what it was bound to, fails with DamagedData, and
// its items never come from disk.
bool OpenPayload(const Binding& binding, const std::string& path);
