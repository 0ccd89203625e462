#include "support/temp_folder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/files.h"
#include "platform/path_strings.h"
#ifdef _WIN32
#include "platform/long_path_win.h"
#else
#include "platform/host_path_posix.h"
#endif

namespace fs = std::filesystem;

namespace {

std::string TempRoot() {
#ifdef _WIN32
  return TempDir();
#else
  return WindowsPath(fs::temp_directory_path().string()) + "\\";
#endif
}

}  // namespace

fs::path TempFolder::Host(std::string_view path) {
#ifdef _WIN32
  return fs::path(LongPath(path));
#else
  return fs::path(HostPath(path));
#endif
}

TempFolder::TempFolder(std::string_view tag) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  path_ = TempRoot() + "setup-test-" + std::to_string(random()) + "-" + std::to_string(counter++) +
          (tag.empty() ? "" : " ") + std::string(tag) + "\\";
  CreateFolderPath(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(Host(path_), ignored);
}

std::string TempFolder::Write(std::string_view relative, std::string_view bytes) const {
  const std::string path = path_ + std::string(relative);
  CreateFolderPath(DirectoryPart(path));
  std::ofstream(Host(path), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string TempFolder::ReadFile(std::string_view path) {
  std::ifstream in(Host(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TempFolder::Read(std::string_view relative) const { return ReadFile(path_ + std::string(relative)); }

bool TempFolder::Exists(std::string_view relative) const {
  const std::string path = path_ + std::string(relative);
  return FileExistsAt(path) || FolderExists(path);
}
