// How packer dist signs the program: osslsigncode with key files or with a
// key in a PKCS#11 token or HSM, or any signer the vendor runs through a
// command. Whatever signs, the packer checks the result before it ships.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct Signing {
  enum class Kind { None, KeyFiles, Pkcs12, Pkcs11, Command };
  Kind kind = Kind::None;
  // KeyFiles: CERT KEY (PEM). Pkcs12: FILE PASSWORD_FILE. Pkcs11: MODULE
  // CERT KEY_URI. Command: the command line, which names the program as
  // {file}.
  std::vector<std::string> arguments;
  std::filesystem::path pinFile;  // Pkcs11: its first line is the PIN; none: $PKCS11_PIN, if set
  std::string timestamp;          // osslsigncode's time-stamp server; none: no time stamp
  // Command: the certificate (a file, or its SHA-256 fingerprint) that
  // must have signed, and whether a time stamp must be there.
  std::string expectedCertificate;
  bool expectTimestamp = false;
  std::chrono::seconds timeout{300};  // for each program a signing runs
};

// Signs `program` in place, Windows showing `description` as its name,
// and checks the result (signature_check.h). Throws Failure with what the
// signer said, leaving `program` as it was.
void Sign(const Signing& signing, const std::filesystem::path& program, const std::string& description);

// The words of a command line, split at spaces and tabs outside quotes
// ('...' and "..." group, and are removed); nothing else is interpreted.
// Throws Failure for an unclosed quote.
std::vector<std::string> CommandWords(std::string_view line);

// The environment variable that holds a token's PIN.
constexpr char kPinVariable[] = "PKCS11_PIN";
