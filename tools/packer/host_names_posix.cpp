/*
 * POSIX ReaderPath: the absolute path, converted by WindowsPath.
 */
#include "host_names.h"
#include "platform/host_path_posix.h"

std::string ReaderPath(const std::filesystem::path& path) {
  return WindowsPath(std::filesystem::absolute(path).string());
}
