// Files of tests/data, by their path in the program's Windows form: the
// Windows tests see the source tree on Wine's drive Z:, and the Linux
// platform maps that form back.
#pragma once

#include <string>
#include <string_view>

inline std::string TestDataPath(std::string_view relative) {
  std::string path = "Z:" + std::string(SETUP_TEST_DATA) + "/" + std::string(relative);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
