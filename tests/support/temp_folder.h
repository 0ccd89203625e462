// A fresh folder for one test, removed with everything in it afterwards.
// Paths are in the program's Windows form (UTF-8, '\'), also on Linux,
// where the platform maps them; on Windows they may be longer than
// MAX_PATH.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TempFolder {
 public:
  // `tag` ends the folder's name: a test may give it characters of any
  // script.
  explicit TempFolder(std::string_view tag = "");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Ends with '\'.
  const std::string& Path() const { return path_; }

  // Writes a file below the folder, making its sub-folders; returns its path.
  std::string Write(std::string_view relative, std::string_view bytes) const;
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;

  // The whole content of a file at a program path.
  static std::string ReadFile(std::string_view path);
  // The host file system's form of a program path.
  static std::filesystem::path Host(std::string_view path);

 private:
  std::string path_;
};
