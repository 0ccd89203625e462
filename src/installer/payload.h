// The data files this installer installs, as its binding says (see
// pack/binding.h): the first data file beside it, the ones beside it that
// it is bound to, or the one inside its own file.
#pragma once

#include <string>
#include <vector>

#include "pack/binding.h"

// The data files' paths, one per volume of the payload, in order: for an
// installer as built the first data file in `folder`; for a bound one the
// data file in `folder` with each bound identity, whatever its name; for
// one that carries its payload `programPath`. A path is empty where there
// is none.
std::vector<std::string> FindPayload(const Binding& binding, const std::string& folder,
                                     const std::string& programPath);

// Opens the data file at `path`, volume `volume` of the payload, as the
// archive, as OpenArchive does. A bound installer takes nothing but its
// own payload: another data file, or one that no longer is what it was
// bound to, fails with DamagedData, and its items never come from disk.
bool OpenPayload(const Binding& binding, const std::string& path, size_t volume = 0);
