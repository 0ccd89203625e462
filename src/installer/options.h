// The options item and the directory template of the default target
// folder.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view kOptionsItem = "options.setup.txt";
constexpr std::string_view kNameOption = "name";
constexpr std::string_view kDirInstallOption = "dir_install";
constexpr std::string_view kRunOption = "run";
// The language of every text, "auto" for the user's (platform/texts.h).
constexpr std::string_view kLanguageOption = "language";
// Registration for Apps & features and the Start menu (registration.h):
// "yes" registers the program and writes its uninstaller, the others say
// what Apps & features shows, where the shortcut leads and which entry is
// the product's.
constexpr std::string_view kUninstallOption = "uninstall";
constexpr std::string_view kPublisherOption = "publisher";
constexpr std::string_view kVersionOption = "version";
constexpr std::string_view kShortcutOption = "shortcut";
constexpr std::string_view kIdOption = "id";

// The folders the placeholders stand for; each ends with '\'.
struct TemplateFolders {
  std::string windows;  // {win}; its drive letter also makes {pfile}
  std::string temp;     // {temp}
  std::string program;  // {cur}, and the folder for an empty result
  std::string system;   // {sys}
};

// The system's folders.
TemplateFolders SystemTemplateFolders();

// Replaces {win}, {temp}, {cur}, {sys}, {name} and {pfile}, in that order
// and matching case exactly. Text put in for one placeholder is not
// searched again for it but is for the later ones, so a display name
// holding "{pfile}" is expanded too. An empty result is the program's
// folder.
std::string ExpandDirectoryTemplate(std::string_view directoryTemplate, std::string_view appName,
                                    const TemplateFolders& folders);
