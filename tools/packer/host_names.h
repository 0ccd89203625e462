// Names between the host's file system and the data file. Inside the
// packer, as in the installer, names are UTF-8 with '\' between folders;
// the data file stores them in code page 1251.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A path relative to the packed folder as the data file names it: UTF-8
// with '\' between folders.
std::string RelativeName(const std::filesystem::path& relative);

// The host path of a stored name below `folder`.
std::filesystem::path HostPathOf(const std::filesystem::path& folder, std::string_view storedName);

// The path in the form the archive reader takes.
std::string ReaderPath(const std::filesystem::path& path);

// A host path as UTF-8, for messages: never fails, whatever its script.
std::string Printable(const std::filesystem::path& path);

// A path given in UTF-8 (arguments, names from options), on every system.
std::filesystem::path PathOfUtf8(std::string_view text);

// The whole of a file; fails with "cannot read FILE".
std::string ReadWholeFile(const std::filesystem::path& path);
