// The vendor's branding of a prebuilt Setup.exe: its icon, the picture in
// its window's header, its version information and its file name, written
// into a copy of the stub with the same checks and messages as the build's
// own branding.
#pragma once

#include <filesystem>
#include <string>

struct Branding {
  std::filesystem::path icon;           // none: the stub's own
  std::filesystem::path headerPicture;  // none: the stub's own
  std::string productName = "Setup";
  std::string companyName;  // left out when empty
  std::string fileDescription = "Setup";
  std::string legalCopyright;  // left out when empty
  std::string productVersion;  // empty: the packer's own version
  std::string fileVersion;     // empty: the packer's own version
  std::string outputName = "Setup";
  std::string language;  // a tag or "auto"; none: the stub's choice (none, as built)
};

// The stub's bytes with the branding in. Fails with ResourceError naming
// the option and the reason ("--icon: x.png is not a Windows icon (.ico)").
std::string BrandedStub(const std::string& stub, const Branding& branding);
