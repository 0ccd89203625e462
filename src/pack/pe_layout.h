// The few fields of a Windows program's file that the packer writes into:
// its headers and section table. Shared by binding and by the resource
// writer, so that the file is read one way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeSection {
  size_t header;  // where its header lies in the file
  std::string name;
  uint32_t virtualSize, virtualAddress, rawSize, rawOffset;
};

struct PeLayout {
  size_t optional = 0;     // the optional header
  size_t directories = 0;  // its data directories
  bool plus = false;       // PE32+, a 64-bit program
  std::vector<PeSection> sections;
  uint32_t certificateTableSize = 0;  // not 0 once signed

  // The end of the last section's data in the file.
  size_t ImageEnd() const;
  // The section of this name, or none.
  const PeSection* Find(const std::string& name) const;
};

// The data directories by number.
namespace pe_directory {
constexpr size_t kResources = 2, kCertificates = 4, kRelocations = 5;
}

// Reads the layout; returns what is wrong with the file, empty when
// nothing is.
std::string ReadPeLayout(const std::string& file, PeLayout& layout);
