// The one exception type of the program. It stands for a runtime failure
// that ends the current user action: it travels up to the handler boundary,
// where the failure text is shown with ShowErrorBox. The text is UTF-8, like
// the file names inside it.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "platform/texts.h"

// Not a std::runtime_error: that one keeps its text in the runtime's old
// copy-on-write string, which would bring a second string implementation
// of 20 KiB into Setup.exe.
class Failure : public std::exception {
 public:
  explicit Failure(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// The failure texts of the file and stream layers, in the program's
// language.
inline Failure CannotCreateFile(std::string_view path) { return Failure(FormatText(TextId::CannotCreateFile, {path})); }
// `text` with the system call that failed and why on a line of its own:
// "CreateFileW (5): Access denied." A failure can have many causes, and
// the user or the vendor's support needs to know which one it was. The
// system's words come in the failure texts' language, or not at all.
inline std::string SystemFailureText(std::string text, std::string_view call, unsigned long error) {
  text += "\r\n" + std::string(call) + " (" + std::to_string(error) + ")";
  const Language* language = CurrentLanguage();
  if (std::string words = SystemErrorText(error, language ? language->tag : EnglishLanguage().tag); !words.empty()) {
    text += ": " + words;
  }
  return text;
}
inline Failure CannotCreateFile(std::string_view path, std::string_view call, unsigned long error) {
  return Failure(SystemFailureText(FormatText(TextId::CannotCreateFile, {path}), call, error));
}
inline Failure CannotOpenFile(std::string_view path) { return Failure(FormatText(TextId::CannotOpenFile, {path})); }
inline Failure StreamReadError() { return Failure(std::string(Text(TextId::StreamReadError))); }
inline Failure StreamWriteError() { return Failure(std::string(Text(TextId::StreamWriteError))); }
inline Failure UnableToCreateDirectory() { return Failure(std::string(Text(TextId::UnableToCreateDirectory))); }
