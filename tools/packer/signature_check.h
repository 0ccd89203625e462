// The packer's check of what a signer made of the program: whatever signed
// it (osslsigncode with key files or a token, or the vendor's own command),
// the result must be the packer's program with a sound Authenticode
// signature added, and nothing else changed.
#pragma once

#include <filesystem>
#include <string>

#include "pack/sha256.h"

struct SignatureDemands {
  std::string certificate;  // the DER of the certificate that must have signed; empty: any
  std::string fingerprint;  // or its SHA-256, in hexadecimal; empty: any
  bool timestamp = false;   // the signature must carry a time stamp
};

// The certificate in a PEM or DER file, as DER. Throws Failure.
std::string ReadCertificate(const std::filesystem::path& file);
// A SHA-256 fingerprint as 64 hexadecimal digits, with or without colons
// between pairs, in lower case; empty when `text` is none.
std::string NormalFingerprint(std::string_view text);

// Checks `signedProgram` against `unsignedProgram`, the program as the
// packer wrote it:
//  - every byte of it is unchanged but the header's checksum and the
//    certificate table's entry, and the signature follows it at the end;
//  - the signature is one PKCS#7 SignedData whose SHA-256 digest of the
//    program is this program's, whose signer's signature verifies over it,
//    made by the certificate demanded, and time-stamped if demanded.
// Throws Failure saying what is wrong.
void CheckSignature(const std::filesystem::path& unsignedProgram, const std::filesystem::path& signedProgram,
                    const SignatureDemands& demands);

// The system's cryptography (libcrypto; crypt32 on Windows): whether the
// signer's signature in `pkcs7` (DER) verifies over `content`, the bytes
// Authenticode signs, with the key of `signer` (DER). Throws Failure.
void VerifySignerSignature(std::string_view pkcs7, std::string_view content, std::string_view signer);
