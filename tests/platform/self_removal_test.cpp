// The folder the uninstaller's copy runs from: new, below the Windows
// folder, and open to administrators and the system alone, so that nobody
// else can put a DLL or a program beside an elevated process.
#include "uninstaller/self_removal_win.h"

#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/text.h"

TEST(SelfRemoval, TheCopysFolderIsNewAndForAdministratorsOnly) {
  const std::string first = MakeAdministratorsFolder();
  const std::string second = MakeAdministratorsFolder();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  for (const std::string& folder : {first, second}) {
    EXPECT_TRUE(folder.starts_with(WindowsDir() + "Temp\\Setup-")) << folder;
    EXPECT_TRUE(FolderExists(folder));
  }
  // The access list it was made with, as the file system keeps it. Wine
  // keeps none of Windows' kind: it answers with one made of the Linux
  // permissions.
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
    for (const std::string& folder : {first, second}) RemoveEmptyFolder(folder);
    GTEST_SKIP() << "under Wine only the folder is checked, not its access list";
  }
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::vector<BYTE> buffer(4096);
  DWORD needed = 0;
  ASSERT_TRUE(GetFileSecurityW(Utf8ToWide(first).c_str(), DACL_SECURITY_INFORMATION, buffer.data(),
                               static_cast<DWORD>(buffer.size()), &needed));
  descriptor = buffer.data();
  wchar_t* text = nullptr;
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                   DACL_SECURITY_INFORMATION, &text, nullptr));
  EXPECT_EQ(std::wstring(text), L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)");
  LocalFree(text);
  for (const std::string& folder : {first, second}) RemoveEmptyFolder(folder);
}
