// The one exception type of the program. It stands for a runtime failure
// that ends the current user action: it travels up to the handler boundary,
// where the failure text is shown with ShowErrorBox. The text is UTF-8, like
// the file names inside it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& text) : std::runtime_error(text) {}
};

// The failure texts of the file and stream layers.
inline Failure CannotCreateFile(std::string_view path) { return Failure("Cannot create file " + std::string(path)); }
inline Failure CannotOpenFile(std::string_view path) { return Failure("Cannot open file " + std::string(path)); }
inline Failure StreamReadError() { return Failure("Stream read error"); }
inline Failure StreamWriteError() { return Failure("Stream write error"); }
inline Failure UnableToCreateDirectory() { return Failure("Unable to create directory"); }
