// Files of tests/data, by their path in the program's Windows form: the
// Windows tests see the source tree on Wine's drive Z:, and the Linux
// platform maps that form back. On Windows itself the folder is wherever
// the tree was copied to, named by the environment variable
// SETUP_TEST_DATA.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

inline std::string TestDataPath(std::string_view relative) {
  const char* copied = std::getenv("SETUP_TEST_DATA");
  std::string path = (copied ? std::string(copied) : "Z:" + std::string(SETUP_TEST_DATA)) + "/" + std::string(relative);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
