/*
 * Signs a packed program and checks the result before it replaces the program. Sign builds the
 * command: for the osslsigncode kinds OsslsigncodeCommand adds the key options and records the
 * certificate given in SignatureDemands, and for Command the vendor's line is split by
 * CommandWords with {file} replaced by a copy's path. The signer writes program.signed, Run runs
 * it and turns token PIN errors into Failure, and CheckSignature compares it with the untouched
 * program. Only then is it renamed over the program; on any failure the .signed file is removed. A
 * PrivateFolder holds PINs and extracted certificates for the length of one Sign.
 */
#include "signing.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "host_names.h"
#include "platform/failure.h"
#include "run_program.h"
#include "signature_check.h"

namespace fs = std::filesystem;

namespace {

// A folder only its owner can enter, for a PIN or a certificate on its way
// to a signer, removed with what it holds.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::random_device random;
    // Two random numbers make the name hard to guess, and create_directory returns false for a
    // folder that already exists, so one made by someone else is never taken over.
    path_ = fs::temp_directory_path() / ("packer-" + std::to_string(random()) + std::to_string(random()));
    if (!fs::create_directory(path_)) throw Failure("cannot make a private folder in " + Printable(path_));
    // Owner read, write and search only, set before anything secret is written into it.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace);
  }
  ~PrivateFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, also while a Failure unwinds
    // through Sign.
    fs::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  fs::path Write(const std::string& name, const std::string& content) const {
    const fs::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out << content;
    out.close();
    // Checked after close, so a failed flush counts too.
    if (!out) throw Failure("cannot write " + Printable(file));
    return file;
  }
  fs::path Path(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A plain, case-sensitive substring search of the run's output.
bool Says(const ProgramRun& run, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (run.output.find(word) != std::string::npos) return true;
  }
  return false;
}

// Success needs all three: started, not timed out, exit code zero. PIN errors are recognised only
// for Pkcs11, so that a refused PIN stops signing at once; every other failure is reported through
// Outcome under `name`.
void Run(const std::vector<std::string>& command, const Signing& signing, const std::string& name) {
  const ProgramRun run = RunProgram(command, signing.timeout);
  if (run.started && !run.timedOut && run.exitCode == 0) return;
  if (signing.kind == Signing::Kind::Pkcs11 && Says(run, {"PIN incorrect", "PIN_INCORRECT"})) {
    throw Failure("the token refused the PIN. Nothing was signed, and the packer does not try again: a token locks "
                  "after a few wrong PINs");
  }
  if (signing.kind == Signing::Kind::Pkcs11 && Says(run, {"PIN locked", "PIN_LOCKED"})) {
    throw Failure("the token's PIN is locked; nothing was signed");
  }
  throw Failure(Outcome(run, name));
}

// The certificate inside a PKCS#12 file, as DER.
std::string CertificateOfPkcs12(const Signing& signing, const PrivateFolder& folder) {
  const fs::path pem = folder.Path("certificate.pem");
  // The password comes from its file through openssl's file: source, never as an argument; only
  // the client certificate, without keys, is written.
  Run({"openssl", "pkcs12", "-in", signing.arguments[0], "-nokeys", "-clcerts", "-passin",
       "file:" + signing.arguments[1], "-out", Printable(pem)},
      signing, "openssl, reading the certificate of " + signing.arguments[0] + ",");
  return ReadCertificate(pem);
}

// The PIN for osslsigncode's -readpass: the vendor's file, or a private
// copy of the environment's; never an argument, which every user of the
// machine can read in the process list.
std::string PinFile(const Signing& signing, const PrivateFolder& folder) {
  // Empty when neither the vendor's file nor the variable is set; the caller then adds no
  // -readpass.
  if (!signing.pinFile.empty()) return Printable(signing.pinFile);
  const char* pin = std::getenv(kPinVariable);
  return pin ? Printable(folder.Write("pin", pin)) : "";
}

std::vector<std::string> OsslsigncodeCommand(const Signing& signing, const PrivateFolder& folder,
                                             SignatureDemands& demands) {
  // Each kind records the certificate it signs with in demands.certificate, so CheckSignature
  // refuses a signature by any other.
  const std::vector<std::string>& a = signing.arguments;
  std::vector<std::string> command = {"osslsigncode", "sign"};
  switch (signing.kind) {
    case Signing::Kind::KeyFiles:
      command.insert(command.end(), {"-certs", a[0], "-key", a[1]});
      demands.certificate = ReadCertificate(PathOfUtf8(a[0]));
      break;
    case Signing::Kind::Pkcs12:
      command.insert(command.end(), {"-pkcs12", a[0], "-readpass", a[1]});
      demands.certificate = CertificateOfPkcs12(signing, folder);
      break;
    default: {
      // The URI becomes an argument, so PIN attributes in it are refused before anything runs.
      if (a[2].find("pin-value") != std::string::npos || a[2].find("pin-source") != std::string::npos) {
        throw Failure("the key's URI holds its PIN, which the process list shows to everyone: give it in " +
                      std::string(kPinVariable) + " or with --pin-file instead");
      }
      command.insert(command.end(), {"-pkcs11module", a[0], "-certs", a[1], "-key", a[2]});
      if (const std::string pin = PinFile(signing, folder); !pin.empty()) command.insert(command.end(), {"-readpass", pin});
      demands.certificate = ReadCertificate(PathOfUtf8(a[1]));
    }
  }
  if (!signing.timestamp.empty()) command.insert(command.end(), {"-ts", signing.timestamp});
  demands.timestamp = !signing.timestamp.empty();
  return command;
}

}  // namespace

// No escapes: a quote opens a word if none is open, so '""' gives an empty word, and 'sign "a b"c'
// gives "sign" and "a bc".
std::vector<std::string> CommandWords(std::string_view line) {
  std::vector<std::string> words;
  bool inWord = false;
  char quote = 0;
  for (const char c : line) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        // A quote opens only in the branch below, after a word exists, so back() is always valid
        // here.
        words.back() += c;
      }
    } else if (c == ' ' || c == '\t') {
      inWord = false;
    } else {
      if (!inWord) words.emplace_back();
      inWord = true;
      if (c == '\'' || c == '"') {
        quote = c;
      } else {
        words.back() += c;
      }
    }
  }
  if (quote) throw Failure("the signing command has an unclosed quote");
  return words;
}

void Sign(const Signing& signing, const fs::path& program, const std::string& description) {
  fs::path signed_ = program;
  signed_ += ".signed";
  try {
    const PrivateFolder folder;
    SignatureDemands demands;
    std::vector<std::string> command;
    if (signing.kind == Signing::Kind::Command) {
      // The signer signs a copy in place; the program stays as the packer
      // wrote it, to compare.
      bool named = false;
      for (std::string word : CommandWords(signing.arguments.at(0))) {
        // Every occurrence is replaced; `named` is set by the loop's step, which runs only after a
        // replacement.
        for (size_t at; (at = word.find("{file}")) != std::string::npos; named = true) {
          word.replace(at, 6, Printable(signed_));
        }
        command.push_back(std::move(word));
      }
      if (command.empty() || !named) throw Failure("the signing command must name the program to sign as {file}");
      // First read as a fingerprint; anything else that is not empty is taken as a certificate
      // file.
      if (const std::string fingerprint = NormalFingerprint(signing.expectedCertificate); !fingerprint.empty()) {
        demands.fingerprint = fingerprint;
      } else if (!signing.expectedCertificate.empty()) {
        demands.certificate = ReadCertificate(PathOfUtf8(signing.expectedCertificate));
      }
      demands.timestamp = signing.expectTimestamp;
      fs::copy_file(program, signed_, fs::copy_options::overwrite_existing);
    } else {
      command = OsslsigncodeCommand(signing, folder, demands);
      command.insert(command.end(),
                     {"-h", "sha256", "-n", description, "-in", Printable(program), "-out", Printable(signed_)});
    }
    // The command's first word names the program in a failure's message.
    Run(command, signing, command.front());
    CheckSignature(program, signed_, demands);
    // Renamed only after the check, so the program is either the packer's own or a checked signed
    // one.
    fs::rename(signed_, program);
  } catch (...) {
    std::error_code ignored;
    fs::remove(signed_, ignored);
    throw;
  }
}
