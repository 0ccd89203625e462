/*
 * Builds a branded copy of the installer stub by reading the stub's resources, keeping those the
 * branding does not replace and appending new ones, then handing the whole list to
 * ReplaceResources. A supplied .ico or .bmp replaces the stub's icons or header picture, and a
 * language choice replaces its language item. The version information is always rebuilt from the
 * Branding and the parsed versions, and the kept manifest gets the file version written in. Each
 * bad input stops with a ResourceError that names the option it came from.
 */
#include "branding.h"

#include <array>
#include <fstream>
#include <iterator>
#include <regex>

#include "host_names.h"
#include "pack/format.h"
#include "pe_resources.h"
#include "platform/texts.h"
#include "platform/utf8.h"

namespace {

// The ids the installer's code loads them by (its resource_ids.h).
constexpr uint16_t kIconGroupId = 1;
constexpr uint16_t kHeaderPictureId = 100;
constexpr uint16_t kVersionId = 1;
constexpr uint16_t kLanguageId = 200;  // IDR_LANGUAGE

// A missing path and one that names a folder both get the same "no such file" message.
std::string ReadFile(const std::filesystem::path& path, const char* option) {
  if (!std::filesystem::is_regular_file(path)) {
    throw ResourceError(std::string(option) + ": no such file: " + Printable(path));
  }
  return ReadWholeFile(path);
}

// No bounds check: callers must first make sure that `at` plus the width lies inside `bytes`.
uint16_t U16(const std::string& bytes, size_t at) {
  return format::ReadLittleEndian<uint16_t>(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}
uint32_t U32(const std::string& bytes, size_t at) {
  return format::ReadLittleEndian<uint32_t>(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}
template <typename Int>
void Append(std::string& bytes, Int value) {
  unsigned char little[sizeof(Int)];
  format::WriteLittleEndian(value, little);
  bytes.append(reinterpret_cast<const char*>(little), sizeof little);
}

// An .ico file as the images (RT_ICON, numbered from 1) and the group
// that lists them (RT_GROUP_ICON): the file's directory with each image's
// offset replaced by its number.
void AddIcon(const std::filesystem::path& path, uint16_t language, std::vector<Resource>& resources) {
  const std::string ico = ReadFile(path, "--icon");
  const std::string notIcon = "--icon: " + Printable(path) + " is not a Windows icon (.ico)";
  // 22 bytes is the 6-byte header plus one 16-byte directory entry. Read little-endian, 0x00010000
  // means the reserved word is 0 and the type word is 1 (icon).
  if (ico.size() < 22 || U32(ico, 0) != 0x00010000) throw ResourceError(notIcon + ": it does not start like one");
  const uint16_t count = U16(ico, 4);
  // size_t{count} widens before multiplying, so the directory's end cannot wrap. With 3 images,
  // the directory ends at byte 54.
  if (count == 0 || 6 + 16 * size_t{count} > ico.size()) {
    throw ResourceError(notIcon + ": its list of images is empty or cut short");
  }
  std::string group = ico.substr(0, 6);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * size_t{i};
    const uint32_t size = U32(ico, entry + 8), offset = U32(ico, entry + 12);
    // An image may not overlap the directory. Adding in size_t keeps offset + size from wrapping
    // at 32 bits.
    if (size == 0 || offset < 6 + 16 * size_t{count} || size_t{offset} + size > ico.size()) {
      throw ResourceError(notIcon + ": image " + std::to_string(i) + " lies outside the file");
    }
    resources.push_back({resource_type::kIcon, static_cast<uint16_t>(i + 1), language, ico.substr(offset, size)});
    // A group entry is the first 12 bytes of the file's entry followed by a 2-byte resource id,
    // which makes 14 bytes each.
    group += ico.substr(entry, 12);
    Append(group, static_cast<uint16_t>(i + 1));
  }
  resources.push_back({resource_type::kGroupIcon, kIconGroupId, language, group});
}

// A .bmp file without its file header, as RT_BITMAP holds it.
std::string Bitmap(const std::filesystem::path& path) {
  const std::string bmp = ReadFile(path, "--header-picture");
  // 14 bytes of file header plus a 40-byte info header is the least a bitmap can have. Only the
  // file header is cut off.
  if (bmp.size() < 14 + 40 || bmp[0] != 'B' || bmp[1] != 'M') {
    throw ResourceError("--header-picture: " + Printable(path) + " is not a Windows bitmap (.bmp)");
  }
  return bmp.substr(14);
}

// a.b.c or a.b.c.d, each part at most 65535, as four numbers.
std::array<uint16_t, 4> ParseVersion(const char* option, const std::string& text) {
  static const std::regex kVersion(R"(^(\d+)\.(\d+)\.(\d+)(\.(\d+))?$)");
  std::smatch parts;
  const std::string what = std::string(option) + " is \"" + text + "\": ";
  if (!std::regex_match(text, parts, kVersion)) throw ResourceError(what + "a version is a.b.c or a.b.c.d, in digits");
  std::array<uint16_t, 4> numbers{};
  for (size_t i = 0; i < 4; ++i) {
    // Groups 1 to 3 are the first three parts. Group 5 is the fourth part without its dot, and it
    // is empty when absent, so "1.2.3" gives {1,2,3,0}.
    const std::string part = parts[i < 3 ? i + 1 : 5].str();
    if (part.empty()) continue;
    // The length test comes first so that stoul never sees a number too big for it. It also
    // refuses six digits with leading zeros, such as "000001".
    if (part.size() > 5 || std::stoul(part) > 65535)
      throw ResourceError(what + "each part of a version is at most 65535");
    numbers[i] = static_cast<uint16_t>(std::stoul(part));
  }
  return numbers;
}

std::string Dotted(const std::array<uint16_t, 4>& v) {
  return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3]);
}

void Put16(std::string& bytes, size_t at, uint16_t value) {
  format::WriteLittleEndian(value, reinterpret_cast<unsigned char*>(bytes.data()) + at);
}

// UTF-16 with its terminating zero, as version resources hold text.
std::string Utf16(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    // A byte sequence that utf8::Next cannot decode is written as U+FFFD.
    const char32_t c = utf8::Next(text, at).value_or(U'\uFFFD');
    if (c < 0x10000) {
      Append(out, static_cast<uint16_t>(c));
    } else {
      // Above the 16-bit range, a code point becomes a surrogate pair: U+1F600 gives 0xF600, so
      // 0xD800+0x3D=0xD83D and 0xDC00+0x200=0xDE00.
      Append(out, static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
      Append(out, static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  Append(out, uint16_t{0});
  return out;
}

// One node of a version resource: length, value length, type, key, value
// and children, each on a 4-byte boundary.
std::string VersionNode(std::string_view key, const std::string& value, uint16_t valueLength, bool text,
                        const std::string& children = "") {
  // Six zero bytes hold the place of the length, value length and type, which are filled in once
  // the size is known.
  std::string node(6, '\0');
  node += Utf16(key);
  // Rounds up to a multiple of 4. For "VS_VERSION_INFO" that is 6 + 32 = 38, padded to 40.
  node.resize((node.size() + 3) / 4 * 4, '\0');
  node += value;
  node.resize((node.size() + 3) / 4 * 4, '\0');
  node += children;
  // The length covers the header, key, value, padding and all children.
  Put16(node, 0, static_cast<uint16_t>(node.size()));
  Put16(node, 2, valueLength);
  Put16(node, 4, text ? 1 : 0);
  return node;
}

}  // namespace

namespace {

std::string VersionResource(const Branding& b, const std::array<uint16_t, 4>& file,
                            const std::array<uint16_t, 4>& product) {
  std::string fixed;
  Append(fixed, uint32_t{0xFEEF04BD});  // the signature
  Append(fixed, uint32_t{0x00010000});  // its version
  Append(fixed, static_cast<uint32_t>(file[0] << 16 | file[1]));
  Append(fixed, static_cast<uint32_t>(file[2] << 16 | file[3]));
  Append(fixed, static_cast<uint32_t>(product[0] << 16 | product[1]));
  Append(fixed, static_cast<uint32_t>(product[2] << 16 | product[3]));
  Append(fixed, uint32_t{0});           // flags mask
  Append(fixed, uint32_t{0});           // flags
  Append(fixed, uint32_t{0x00040004});  // VOS_NT_WINDOWS32
  Append(fixed, uint32_t{1});           // VFT_APP
  Append(fixed, uint32_t{0});           // subtype
  Append(fixed, uint64_t{0});           // date

  const std::pair<const char*, std::string> fields[] = {
      {"CompanyName", b.companyName},       {"FileDescription", b.fileDescription},
      {"FileVersion", Dotted(file)},        {"InternalName", b.outputName},
      {"LegalCopyright", b.legalCopyright}, {"OriginalFilename", b.outputName + ".exe"},
      {"ProductName", b.productName},       {"ProductVersion", Dotted(product)},
  };
  std::string strings;
  for (const auto& [key, value] : fields) {
    // An empty field is left out entirely. The two versions are never empty, since Dotted always
    // yields four numbers.
    if (value.empty()) continue;
    const std::string text = Utf16(value);
    // The value length counts UTF-16 units, including the terminating zero.
    strings += VersionNode(key, text, static_cast<uint16_t>(text.size() / 2), true);
  }
  std::string translation;
  // Written little-endian, this yields the words 0x0409 and then 0x04B0, which matches the
  // "040904B0" string table key above.
  Append(translation, uint32_t{0x04B00409});  // US English, UTF-16
  const std::string children =
      VersionNode("StringFileInfo", "", 0, true, VersionNode("040904B0", "", 0, true, strings)) +
      VersionNode("VarFileInfo", "", 0, true, VersionNode("Translation", translation, 4, false));
  // The root's value is the fixed block: eleven 4-byte fields plus the 8-byte date, 52 bytes in
  // all.
  return VersionNode("VS_VERSION_INFO", fixed, static_cast<uint16_t>(fixed.size()), false, children);
}

// The manifest names the program's version too.
std::string WithManifestVersion(std::string manifest, const std::array<uint16_t, 4>& file) {
  // This only matches an identity written with exactly these attributes in this order. Any other
  // manifest passes through unchanged.
  static const std::regex kIdentity(R"((<assemblyIdentity type="win32" name="Setup" version=")[0-9.]*")");
  // "$1" keeps the matched prefix. Only the first identity is rewritten.
  return std::regex_replace(manifest, kIdentity, "$1" + Dotted(file) + "\"", std::regex_constants::format_first_only);
}

// "auto", or the tag of a language the installer has, as the catalogue
// writes it.
std::string LanguageChoice(const std::string& choice) {
  // A known language is stored as the catalogue's own spelling of its tag, not as the user typed
  // it.
  if (IsAutomaticLanguage(choice)) return "auto";
  if (const Language* language = FindLanguage(choice)) return language->tag;
  throw ResourceError("--language is \"" + choice + "\": the installer has no such language; it has " +
                      LanguageTags() + ", and auto");
}

}  // namespace

std::string BrandedStub(const std::string& stub, const Branding& branding) {
  // Rejects the characters Windows forbids in file names, and a name ending in a dot or a space.
  static const std::regex kBadName(R"([<>:"/\\|?*]|[. ]$)");
  if (branding.outputName.empty() || std::regex_search(branding.outputName, kBadName)) {
    throw ResourceError("--output-name is \"" + branding.outputName + "\": not a file name Windows accepts");
  }
  // Both versions are parsed before any resource is read, so a bad version fails before any other
  // work. SETUP_VERSION is used when the option is empty.
  const auto productVersion =
      ParseVersion("--product-version", branding.productVersion.empty() ? SETUP_VERSION : branding.productVersion);
  const auto fileVersion =
      ParseVersion("--file-version", branding.fileVersion.empty() ? SETUP_VERSION : branding.fileVersion);

  std::vector<Resource> resources;
  // US English is the default. Each RT_GROUP_ICON read overrides it, so the last one wins, even
  // when it is about to be replaced. Every added resource takes this language.
  uint16_t language = 0x0409;
  for (Resource& resource : ReadResources(stub)) {
    const uint16_t type = resource.type;
    if (type == resource_type::kGroupIcon) language = resource.language;
    // The stub's own stay unless the branding gives new ones; its version
    // information is always made anew, and its manifest takes the version.
    const bool replaced =
        type == resource_type::kVersion ||
        (!branding.icon.empty() && (type == resource_type::kIcon || type == resource_type::kGroupIcon)) ||
        (!branding.headerPicture.empty() && type == resource_type::kBitmap && resource.id == kHeaderPictureId) ||
        (!branding.language.empty() && type == resource_type::kRcData && resource.id == kLanguageId);
    // The manifest is never in the replaced set, so its patched data is always kept.
    if (type == resource_type::kManifest) resource.data = WithManifestVersion(resource.data, fileVersion);
    if (!replaced) resources.push_back(std::move(resource));
  }
  // All of the stub's icons were dropped above, so numbering the new ones from 1 cannot collide
  // with an old id.
  if (!branding.icon.empty()) AddIcon(branding.icon, language, resources);
  if (!branding.headerPicture.empty()) {
    resources.push_back({resource_type::kBitmap, kHeaderPictureId, language, Bitmap(branding.headerPicture)});
  }
  resources.push_back(
      {resource_type::kVersion, kVersionId, language, VersionResource(branding, fileVersion, productVersion)});
  if (!branding.language.empty()) {
    resources.push_back({resource_type::kRcData, kLanguageId, language, LanguageChoice(branding.language)});
  }
  // Kept resources come first in stub order, followed by the new icon, bitmap, version and
  // language items.
  return ReplaceResources(stub, resources);
}
