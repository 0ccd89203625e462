// An update through the real program: what changed is written, what did
// not is left alone, and a run killed halfway leaves every file whole.
#include <windows.h>

#include <commctrl.h>

#include <map>

#include "installation.h"
#include "platform/files.h"

namespace {

// Files of the old version, and of the new: one in three changed, half of
// those at the same size (the change in the middle), half at another; and
// a large one, changed in its middle.
struct Versions {
  std::map<std::string, std::string> old, next;
};

Versions MakeVersions(int files, size_t size) {
  Versions v;
  for (int i = 0; i < files; ++i) {
    const std::string name = "d" + std::to_string(i % 7) + "\\f" + std::to_string(i) + ".bin";
    std::string content(size + static_cast<size_t>(i), static_cast<char>('a' + i % 26));
    v.old[name] = content;
    if (i % 6 == 0) content[content.size() / 2] = '#';
    if (i % 6 == 3) content += "grown";
    v.next[name] = content;
  }
  std::string large(3 << 20, 'L');
  v.old["large.bin"] = large;
  large[large.size() / 2] = '#';
  v.next["large.bin"] = large;
  return v;
}

std::vector<MemoryEntry> Entries(const std::map<std::string, std::string>& files) {
  std::vector<MemoryEntry> entries;
  for (const auto& [name, content] : files) entries.push_back({name, content});
  return entries;
}

}  // namespace

TEST_F(Installation, AnUpdateWritesWhatChanged) {
  const Versions v = MakeVersions(60, 3000);
  for (const auto& [name, content] : v.old) target.Write("app\\" + name, content);
  ASSERT_NE(Start(Entries(v.next), Target()), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  for (const auto& [name, content] : v.next) EXPECT_EQ(target.Read("app\\" + name), content) << name;
}

// From a compressed data file too, the decoded bytes are what is compared:
// over the tree it installs, a second run writes nothing.
TEST_F(Installation, ACompressedUpdateOverAnUnchangedTreeWritesNothing) {
  const Versions v = MakeVersions(60, 3000);
  const FILETIME dayAgo = [] {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 864000000000ull;
    return FILETIME{t.LowPart, t.HighPart};
  }();
  for (const auto& [name, content] : v.next) {
    target.Write("app\\" + name, content);
    const HANDLE file = CreateFileW(Utf8ToWide(Target() + "\\" + name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    SetFileTime(file, nullptr, nullptr, &dayAgo);
    CloseHandle(file);
  }
  compression = {true, 2, 64 << 10};
  ASSERT_NE(Start(Entries(v.next), Target()), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  for (const auto& [name, content] : v.next) {
    EXPECT_EQ(target.Read("app\\" + name), content) << name;
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(Utf8ToWide(Target() + "\\" + name).c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &dayAgo), 0) << name;
  }
}

// Two entries for one file, the second by a name in other letter case:
// the second's content stays, as in directory order, though it equals the
// file installed and the first does not.
TEST_F(Installation, TheLastEntryForAFileIsWhatStays) {
  std::vector<MemoryEntry> entries;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    target.Write("app\\" + name, "old " + std::to_string(i));
    entries.push_back({name, "the earlier entry, of another size"});
    entries.push_back({"F" + std::to_string(i) + ".TXT", "old " + std::to_string(i)});
  }
  ASSERT_NE(Start(entries, Target()), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(target.Read("app\\f" + std::to_string(i) + ".txt"), "old " + std::to_string(i));
}

// Killed at any moment, the run leaves each file as it was or as it is
// meant to be, never cut short: a replaced file is swapped only once its
// successor is complete. Every other attempt installs from a compressed
// data file, its blocks decoding ahead of the writers.
TEST_F(Installation, AKilledUpdateLeavesEveryFileWhole) {
  const Versions v = MakeVersions(600, 40000);
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    compression = {attempt % 2 == 1, 2, 1 << 20};
    for (const auto& [name, content] : v.old) target.Write("app\\" + name, content);
    ASSERT_NE(Start(Entries(v.next), Target()), nullptr);
    Click(controls[kInstall]);
    // Killed a little later in every attempt, once the run is under way.
    const int reached = static_cast<int>(v.next.size()) * (attempt + 1) / 5;
    WaitUntil([&] { return SendMessageW(controls[kProgress], PBM_GETPOS, 0, 0) >= reached; }, 20000);
    TerminateProcess(setup->Handle(), 1);
    setup->WaitForExit();
    int replaced = 0;
    for (const auto& [name, content] : v.next) {
      const std::string found = target.Read("app\\" + name);
      EXPECT_TRUE(found == content || found == v.old.at(name)) << name << ": " << found.size() << " bytes";
      replaced += found == content && content != v.old.at(name);
    }
    std::cout << "killed after " << replaced << " replaced files\n";
  }
}
