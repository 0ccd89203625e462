#include "installer/options.h"

#include "platform/files.h"

namespace {

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

TemplateFolders SystemTemplateFolders() { return {WindowsDir(), TempDir(), ProgramDir(), SystemDir()}; }

std::string ExpandDirectoryTemplate(std::string_view directoryTemplate, std::string_view appName,
                                    const TemplateFolders& folders) {
  std::string folder(directoryTemplate);
  ReplaceAll(folder, "{win}", folders.windows);
  ReplaceAll(folder, "{temp}", folders.temp);
  ReplaceAll(folder, "{cur}", folders.program);
  ReplaceAll(folder, "{sys}", folders.system);
  ReplaceAll(folder, "{name}", appName);
  ReplaceAll(folder, "{pfile}", folders.windows.substr(0, 1) + ":\\Program Files\\");
  return folder.empty() ? folders.program : folder;
}
