// The resources of a Windows program, read and written in its .rsrc
// section: what branding a prebuilt Setup.exe takes, without a compiler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/failure.h"

struct Resource {
  uint16_t type;
  uint16_t id;
  uint16_t language;
  std::string data;
};

class ResourceError : public Failure {
 public:
  using Failure::Failure;
};

// Resource types, as <winuser.h> numbers them.
namespace resource_type {
constexpr uint16_t kBitmap = 2;
constexpr uint16_t kIcon = 3;
constexpr uint16_t kRcData = 10;
constexpr uint16_t kGroupIcon = 14;
constexpr uint16_t kVersion = 16;
constexpr uint16_t kManifest = 24;
}  // namespace resource_type

// Every resource of the program, by number (named ones are refused: the
// installer has none). Fails with ResourceError for what is no program.
std::vector<Resource> ReadResources(const std::string& program);

// The program with these resources in place of its own. The .rsrc section
// is rebuilt to fit them; it must be the last but for .reloc, which moves
// behind it, and nothing may follow the sections (a signature or a
// payload: brand first, then bind and sign). The PE checksum is made anew.
std::string ReplaceResources(const std::string& program, const std::vector<Resource>& resources);
