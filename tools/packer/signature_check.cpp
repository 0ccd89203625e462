/*
 * Checks that a signer only appended an Authenticode signature to an unsigned program, and that
 * the signature fits these bytes and the caller's demands. CheckSignature first locates the
 * certificate table from the signed file's header and requires it to end the file right after the
 * original bytes. CompareAndDigest then reads both files once, comparing them and computing the
 * image digest; ReadPkcs7 extracts the single SignedData, and ParsePkcs7 picks out the parts the
 * check needs. The recomputed digests are compared with those the signature carries, before
 * VerifySignerSignature runs and the optional demands on certificate, fingerprint and time stamp
 * are checked.
 */
#include "signature_check.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "der.h"
#include "host_names.h"
#include "pack/format.h"
#include "pack/pe_layout.h"
#include "platform/failure.h"

namespace fs = std::filesystem;

namespace {

// Object identifiers as DER encodes them, tag and length included.
constexpr std::string_view kSignedData("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02", 11);
constexpr std::string_view kSpcIndirectData("\x06\x0A\x2B\x06\x01\x04\x01\x82\x37\x02\x01\x04", 12);
constexpr std::string_view kSha256("\x06\x09\x60\x86\x48\x01\x65\x03\x04\x02\x01", 11);
constexpr std::string_view kMessageDigest("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x09\x04", 11);
constexpr std::string_view kCounterSignature("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x09\x06", 11);
constexpr std::string_view kRfc3161TimeStamp("\x06\x0A\x2B\x06\x01\x04\x01\x82\x37\x03\x03\x01", 12);

// The revision and type that ReadPkcs7 requires in the WIN_CERTIFICATE header.
constexpr uint16_t kWinCertRevision2 = 0x0200, kWinCertTypePkcsSignedData = 0x0002;

// Lets a digest be compared with a view such as messageDigest.
std::string_view View(const Sha256Digest& digest) {
  return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

// The first OID of an AlgorithmIdentifier, an attribute and the like.
std::string_view FirstOid(std::string_view sequence) {
  // Returns the whole encoding, tag and length included, to match the constants above; the result
  // is empty when the first element is not an OID.
  DerElement oid;
  return TakeElement(sequence, oid) && oid.tag == der::kOid ? oid.whole : std::string_view();
}

// The value of the attribute of this type in a SET OF Attribute's content;
// empty when there is none.
std::string_view Attribute(std::string_view attributes, std::string_view type) {
  // Each Attribute is a SEQUENCE of its type OID and a SET of values. The first attribute of the
  // wanted type wins, and its SET's content is returned.
  for (DerElement attribute; TakeElement(attributes, attribute);) {
    std::string_view fields = attribute.content;
    if (FirstOid(fields) != type) continue;
    Expect(fields, der::kOid);
    return Expect(fields, der::kSet);
  }
  return {};
}

// Its views point into the buffer passed to ParsePkcs7, which must outlive it.
struct Signature {
  Sha256Digest programDigest{};
  std::string_view signedContent;  // SpcIndirectDataContent's content: what the message digest covers
  std::string_view signerCertificate;
  std::string_view messageDigest;
  bool timeStamped = false;
};

// Reads the parts of Authenticode's SignedData that the check needs.
Signature ParsePkcs7(std::string_view pkcs7) {
  Signature signature;
  // Walks ContentInfo, then SignedData, passing over version and digestAlgorithms; the
  // encapsulated content must be SpcIndirectDataContent.
  std::string_view contentInfo = Expect(pkcs7, der::kSequence);
  if (FirstOid(contentInfo) != kSignedData) throw Failure("the signature is not PKCS#7 SignedData");
  Expect(contentInfo, der::kOid);
  std::string_view explicitContent = Expect(contentInfo, der::ContextSpecific(0));
  std::string_view signedData = Expect(explicitContent, der::kSequence);
  Expect(signedData, der::kInteger);
  Expect(signedData, der::kSet);

  std::string_view encapsulated = Expect(signedData, der::kSequence);
  if (FirstOid(encapsulated) != kSpcIndirectData) throw Failure("the signature is not Authenticode's");
  Expect(encapsulated, der::kOid);
  std::string_view indirectContent = Expect(encapsulated, der::ContextSpecific(0));
  signature.signedContent = Expect(indirectContent, der::kSequence);
  std::string_view indirect = signature.signedContent;
  Expect(indirect, der::kSequence);  // the kind of file: a PE image
  std::string_view digestInfo = Expect(indirect, der::kSequence);
  // The DigestInfo's algorithm must be SHA-256 and its digest 32 bytes: this is the image digest
  // that CheckSignature recomputes.
  if (FirstOid(Expect(digestInfo, der::kSequence)) != kSha256) {
    throw Failure("the signature's digest of the program is not SHA-256");
  }
  const std::string_view digest = Expect(digestInfo, der::kOctetString);
  if (digest.size() != 32) throw Failure("the signature's digest of the program is not SHA-256");
  std::copy(digest.begin(), digest.end(), signature.programDigest.begin());

  DerElement next;
  std::string_view certificates;
  // Between the content and the SET of signers, SignedData may hold [0] certificates and other
  // optional fields; only [0] is kept.
  while (TakeElement(signedData, next) && next.tag != der::kSet) {
    if (next.tag == der::ContextSpecific(0)) certificates = next.content;
  }
  if (next.tag != der::kSet) throw Failure("the signature has no signer");
  std::string_view signers = next.content;
  std::string_view signer = Expect(signers, der::kSequence);
  // Exactly one SignerInfo is accepted.
  if (!signers.empty()) throw Failure("the signature has more than one signer");
  Expect(signer, der::kInteger);
  DerElement issuerAndSerial;
  // The signer must be named by issuer and serial number, a SEQUENCE, which is kept to find its
  // certificate below.
  if (!TakeElement(signer, issuerAndSerial) || issuerAndSerial.tag != der::kSequence) {
    throw Failure("the signature names its signer in a way Authenticode does not");
  }
  if (FirstOid(Expect(signer, der::kSequence)) != kSha256) throw Failure("the signer's digest is not SHA-256");
  // The signed attributes, tagged [0], must carry a messageDigest; CheckSignature compares it with
  // the hash of signedContent.
  std::string_view digestValues = Attribute(Expect(signer, der::ContextSpecific(0)), kMessageDigest);
  signature.messageDigest = Expect(digestValues, der::kOctetString);
  // The signature algorithm and the signature value are passed over here; VerifySignerSignature
  // receives the whole encoding.
  Expect(signer, der::kSequence);
  Expect(signer, der::kOctetString);
  // Unsigned attributes, tagged [1], are optional; either a counter-signature or an RFC 3161 time
  // stamp counts as a time stamp.
  if (DerElement unsignedAttributes;
      TakeElement(signer, unsignedAttributes) && unsignedAttributes.tag == der::ContextSpecific(1)) {
    signature.timeStamped = !Attribute(unsignedAttributes.content, kCounterSignature).empty() ||
                            !Attribute(unsignedAttributes.content, kRfc3161TimeStamp).empty();
  }

  // The signer's certificate: the one its issuer and serial number name.
  std::string_view wanted = issuerAndSerial.content;
  // IssuerAndSerialNumber holds the issuer, then the serial.
  DerElement issuer, serial;
  TakeElement(wanted, issuer);
  TakeElement(wanted, serial);
  for (DerElement certificate; TakeElement(certificates, certificate);) {
    std::string_view fields = certificate.content;
    std::string_view tbs = Expect(fields, der::kSequence);
    // A version field, when present, comes first in TBSCertificate and is skipped; serial,
    // signature algorithm and issuer follow. Whole encodings are compared, and if several
    // certificates match, the last one wins.
    if (DerElement version; !tbs.empty() && static_cast<uint8_t>(tbs[0]) == der::ContextSpecific(0)) {
      TakeElement(tbs, version);
    }
    DerElement itsSerial, algorithm, itsIssuer;
    if (TakeElement(tbs, itsSerial) && TakeElement(tbs, algorithm) && TakeElement(tbs, itsIssuer) &&
        itsSerial.whole == serial.whole && itsIssuer.whole == issuer.whole) {
      signature.signerCertificate = certificate.whole;
    }
  }
  if (signature.signerCertificate.empty()) throw Failure("the signature does not carry its signer's certificate");
  return signature;
}

// Throws when the file yields fewer bytes than asked, for example past its end.
std::string ReadRange(std::ifstream& file, uint64_t at, size_t size) {
  std::string bytes(size, '\0');
  file.seekg(static_cast<std::streamoff>(at));
  file.read(bytes.data(), static_cast<std::streamsize>(size));
  if (static_cast<size_t>(file.gcount()) != size) throw Failure("cannot read the signed program");
  return bytes;
}

// Where the signer may have written: the header's checksum, the
// certificate table's entry in the data directories, and the table.
struct SignedLayout {
  // File offsets in the signed program: the CheckSum field, the certificate directory entry, and
  // the table with its size.
  uint64_t checksum = 0, certificateEntry = 0, table = 0, tableSize = 0;
};

SignedLayout ReadSignedLayout(std::ifstream& file, uint64_t fileSize) {
  PeLayout layout;
  // Only the first 64 KiB, or the whole file if smaller, is read, so the headers must lie within
  // it.
  const std::string head = ReadRange(file, 0, static_cast<size_t>(std::min<uint64_t>(fileSize, 64 << 10)));
  if (const std::string wrong = ReadPeLayout(head, layout); !wrong.empty()) throw Failure("the signed file is " + wrong);
  SignedLayout signedLayout;
  signedLayout.checksum = layout.optional + 64;
  signedLayout.certificateEntry = layout.directories + 8 * pe_directory::kCertificates;
  const auto* entry = reinterpret_cast<const unsigned char*>(head.data()) + signedLayout.certificateEntry;
  // The first field of the certificate entry is the table's file offset.
  signedLayout.table = format::ReadLittleEndian<uint32_t>(entry);
  signedLayout.tableSize = layout.certificateTableSize;
  return signedLayout;
}

// Compares the two files where the signer may not write, and computes
// Authenticode's digest of the signed one: every byte up to the
// certificate table but the checksum and the table's entry. Both skip the
// same two fields, so the file is read once, span by span between them.
Sha256Digest CompareAndDigest(std::ifstream& original, uint64_t originalSize, std::ifstream& signed_,
                              const SignedLayout& layout) {
  struct Field {
    uint64_t at, size;
  };
  // Sorted so that the spans between the fields come in file order. Fields at 216 (4 bytes) and
  // 296 (8 bytes) with the table at 10240 give the spans 0–216, 220–296 and 304–10240.
  std::array<Field, 2> skipped = {{{layout.checksum, 4}, {layout.certificateEntry, 8}}};
  std::sort(skipped.begin(), skipped.end(), [](const Field& a, const Field& b) { return a.at < b.at; });
  Sha256 digest;
  // Both files are read in 1 MiB pieces, so memory stays bounded whatever their size.
  std::string before(1 << 20, '\0'), after(1 << 20, '\0');
  uint64_t at = 0;
  for (size_t field = 0; field <= skipped.size(); ++field) {
    const uint64_t end = field < skipped.size() ? skipped[field].at : layout.table;
    for (uint64_t count; at < end; at += count) {
      count = std::min<uint64_t>(after.size(), end - at);
      // The bytes of this piece that the original has; past the original's end, the signed file
      // may hold only zeros.
      const uint64_t fromOriginal = at < originalSize ? std::min(count, originalSize - at) : 0;
      signed_.seekg(static_cast<std::streamoff>(at));
      signed_.read(after.data(), static_cast<std::streamsize>(count));
      original.seekg(static_cast<std::streamoff>(at));
      original.read(before.data(), static_cast<std::streamsize>(fromOriginal));
      if (static_cast<uint64_t>(signed_.gcount()) != count || static_cast<uint64_t>(original.gcount()) != fromOriginal) {
        throw Failure("cannot read the programs to compare them");
      }
      // After the packer's last byte, only the zeros that align the table.
      const auto written = after.begin() + static_cast<std::ptrdiff_t>(fromOriginal);
      const auto read = after.begin() + static_cast<std::ptrdiff_t>(count);
      // Finds the first difference within the original's bytes, or else the first nonzero byte
      // after them; either way, its offset in the file is reported.
      auto changed = std::mismatch(after.begin(), written, before.begin()).first;
      if (changed == written) changed = std::find_if(written, read, [](char c) { return c != 0; });
      if (changed != read) {
        throw Failure("the signer changed the program at byte " + std::to_string(at + (changed - after.begin())) +
                      ": only the signature may be added");
      }
      // The digest covers the signed bytes, which equal the original's wherever they were
      // compared.
      digest.Update(after.data(), static_cast<size_t>(count));
    }
    // Resumes just past the field: 4 bytes for the checksum, 8 for the entry.
    if (field < skipped.size()) at = skipped[field].at + skipped[field].size;
  }
  return digest.Final();
}

// The table holds one WIN_CERTIFICATE: PKCS#7 SignedData.
std::string ReadPkcs7(std::ifstream& file, const SignedLayout& layout) {
  const std::string table = ReadRange(file, layout.table, static_cast<size_t>(layout.tableSize));
  const auto* bytes = reinterpret_cast<const unsigned char*>(table.data());
  const uint32_t length = table.size() >= 8 ? format::ReadLittleEndian<uint32_t>(bytes) : 0;
  // dwLength must cover at least its own 8-byte header, fit within the table, and, rounded up to
  // 8, reach the table's end. With a table of 0x1A38 bytes, only lengths from 0x1A31 to 0x1A38
  // pass.
  if (length < 8 || length > table.size() || (length + 7) / 8 * 8 < table.size() ||
      format::ReadLittleEndian<uint16_t>(bytes + 4) != kWinCertRevision2 ||
      format::ReadLittleEndian<uint16_t>(bytes + 6) != kWinCertTypePkcsSignedData) {
    throw Failure("the certificate table is not one Authenticode signature");
  }
  // Nothing may follow the signature but the zeros that align it: bytes
  // there are covered by no digest, and have smuggled data into signed
  // programs before.
  std::string_view rest = std::string_view(table).substr(8);
  DerElement signature;
  if (!TakeElement(rest, signature) ||
      rest.size() >= 8 || std::any_of(rest.begin(), rest.end(), [](char c) { return c != 0; })) {
    throw Failure("the certificate table holds more than the signature");
  }
  return std::string(signature.whole);
}

// Each alphabet character adds 6 bits, and once 8 or more are pending the top byte is emitted.
// After two characters, 12 bits are pending: one byte from bits >> 4 goes out, leaving 4.
std::string Base64Decoded(std::string_view text) {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos) continue;  // line ends and padding
    bits = bits << 6 | static_cast<uint32_t>(value);
    if ((count += 6) >= 8) bytes += static_cast<char>(bits >> (count -= 8) & 0xFF);
  }
  return bytes;
}

}  // namespace

std::string ReadCertificate(const fs::path& file) {
  std::string text = ReadWholeFile(file);
  constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----", kEnd = "-----END CERTIFICATE-----";
  // With a BEGIN line, the text up to the END line is decoded, and without END everything after
  // BEGIN is; without BEGIN, the file is taken as DER as it stands. Only the first certificate is
  // read.
  if (const size_t begin = text.find(kBegin); begin != std::string::npos) {
    const size_t end = text.find(kEnd, begin);
    text = Base64Decoded(std::string_view(text).substr(begin + kBegin.size(), end - begin - kBegin.size()));
  }
  std::string_view rest = text;
  DerElement certificate;
  // The result is the first DER element, which must be a SEQUENCE; any bytes after it are ignored.
  if (!TakeElement(rest, certificate) || certificate.tag != der::kSequence) {
    throw Failure(Printable(file) + " holds no certificate (PEM or DER)");
  }
  return std::string(certificate.whole);
}

// Drops colons and lowercases hex digits, so "AB:CD" becomes "abcd". Any other character, or a
// count other than the 64 digits of a SHA-256 value, gives an empty result.
std::string NormalFingerprint(std::string_view text) {
  std::string hex;
  for (const char c : text) {
    if (c == ':') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
    hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return hex.size() == 64 ? hex : "";
}

void CheckSignature(const fs::path& unsignedProgram, const fs::path& signedProgram, const SignatureDemands& demands) {
  std::ifstream original(unsignedProgram, std::ios::binary), signed_(signedProgram, std::ios::binary);
  if (!original || !signed_) throw Failure("cannot read the programs to compare them");
  const uint64_t originalSize = fs::file_size(unsignedProgram), signedSize = fs::file_size(signedProgram);
  const SignedLayout layout = ReadSignedLayout(signed_, signedSize);
  // The table must end the file and start on a multiple of 8, at most 7 bytes after the original's
  // end: an original of 10237 bytes puts it at 10240.
  if (layout.tableSize == 0) throw Failure("the program carries no signature");
  if (layout.table + layout.tableSize != signedSize || layout.table < originalSize ||
      layout.table - originalSize >= 8 || layout.table % 8 != 0) {
    throw Failure("the signature is not where Authenticode puts it: at the end, after the program");
  }
  const Sha256Digest digest = CompareAndDigest(original, originalSize, signed_, layout);
  const std::string pkcs7 = ReadPkcs7(signed_, layout);
  const Signature signature = ParsePkcs7(pkcs7);
  // The recomputed image digest must match the signed content's. Then the messageDigest attribute
  // must be the SHA-256 of that content, which ties the signer's signed attributes to it.
  if (signature.programDigest != digest) throw Failure("the signature was made for other bytes than this program's");
  if (signature.messageDigest != View(Sha256::Of(signature.signedContent))) {
    throw Failure("the signer's signed attributes do not match the signature's content");
  }
  VerifySignerSignature(pkcs7, signature.signedContent, signature.signerCertificate);
  // The demanded certificate is compared byte for byte with the signer's DER encoding.
  if (!demands.certificate.empty() && signature.signerCertificate != demands.certificate) {
    throw Failure("the program was signed with another certificate than the one expected");
  }
  if (!demands.fingerprint.empty() && HexDigest(Sha256::Of(signature.signerCertificate)) != demands.fingerprint) {
    throw Failure("the program was signed with a certificate of SHA-256 fingerprint " +
                  HexDigest(Sha256::Of(signature.signerCertificate)) + ", not the one expected");
  }
  if (demands.timestamp && !signature.timeStamped) throw Failure("the signature carries no time stamp");
}
