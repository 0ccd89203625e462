// Zip files of a folder, as vendors ship an installer: entries stored as
// they are (installers and data files do not compress), names in UTF-8,
// and no time stamps, so that the same folder always zips to the same
// bytes.
#pragma once

#include <filesystem>

// Zips `folder` into `zip`, its entries named `folder`'s name followed by
// their paths below it. Fails with a Failure naming the file.
void ZipFolder(const std::filesystem::path& folder, const std::filesystem::path& zip);
