// Names between the host's file system and the data file, where names are
// bytes in the Windows ANSI code page (1251 on Linux).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The stored form of a path relative to the packed folder: ANSI bytes with
// '\' between folders; nullopt when a character has no ANSI form.
std::optional<std::string> StoredName(const std::filesystem::path& relative);

// The host path of a stored name below `folder`.
std::filesystem::path HostPathOf(const std::filesystem::path& folder, std::string_view storedName);

// The path in the form the archive reader takes.
std::string ReaderPath(const std::filesystem::path& path);

// The stored name in a form the console shows.
std::string Printable(std::string_view storedName);
