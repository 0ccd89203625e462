// The workers' failures, made on demand: whatever step fails on a worker,
// the run ends as one failing on the caller's thread would. The entries
// before it stay committed, in order; nothing after it is left, not even a
// temporary file; a file it would have replaced keeps its content.
#include "installer/entry_writers.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "pack/archive.h"
#include "pack/archive_writer.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

constexpr int kEntries = 60;

std::string Name(int i) { return "f" + std::to_string(i) + ".txt"; }
std::string Content(int i) { return "new " + std::to_string(i) + std::string(100, 'x'); }

enum class Fault { CannotCreate, ShortWrite, CannotCommit };

class EntryWritersTest : public testing::Test {
 protected:
  void SetUp() override {
    // Entries carry their checks; these come from a data file without
    // checksums, so they check nothing.
    std::vector<MemoryEntry> entries;
    for (int i = 0; i < kEntries; ++i) entries.push_back({Name(i), Content(i)});
    ASSERT_TRUE(OpenArchiveFrom("C:\\Setup\\data.dat", std::make_unique<MemoryStream>(BuildArchive(entries))));
    target.Write("f40.txt", "old 40");
  }
  void TearDown() override { CloseArchive(); }

  // The workers' step, failing for the entry `failing` as `fault` says.
  WriteFileStep FailingAt(int failing, Fault fault) {
    return [this, failing, fault](const std::string& destination, Destination known, std::string_view content) {
      if (destination != target.Path() + Name(failing)) return WriteEntryFile(destination, known, content);
      if (fault == Fault::CannotCreate) throw CannotCreateFile(destination);
      if (fault == Fault::CannotCommit) {
        // Written beside the file it replaces; a folder then takes that
        // file's place, so that the worker succeeds and the commit fails.
        auto file = WriteEntryFile(destination, known, content);
        std::filesystem::remove(TempFolder::Host(destination));
        target.Write(Name(failing) + "\\inside.txt", "a folder stands there");
        return file;
      }
      auto file = std::make_unique<ReplacingFileWriter>(destination);
      file->Write(content.data(), content.size() / 2);
      throw StreamWriteError();  // the file written so far goes with it
    };
  }

  void Add(EntryWriters& writers, int i) {
    writers.Add(target.Path() + Name(i), Destination::Unknown, Content(i), EntryCheck(i), [] {});
  }

  // The state a run stopped at entry `failing` leaves; f40.txt stood there
  // before, unless a folder stands in its place.
  void ExpectStoppedAt(int failing) {
    for (int i = 0; i < failing; ++i) EXPECT_EQ(target.Read(Name(i)), Content(i)) << i;
    for (int i = failing; i < kEntries; ++i) {
      if (i != 40) {
        EXPECT_FALSE(target.Exists(Name(i))) << i;
      }
    }
    if (failing <= 40 && !FolderExists(target.Path() + "f40.txt")) {
      EXPECT_EQ(target.Read("f40.txt"), "old 40");
    }
    std::vector<std::string> left;
    ListFiles(target.Path(), "*", left);
    for (const std::string& file : left) EXPECT_EQ(file.find("stp"), std::string::npos) << file;  // no temporary file
    std::vector<int> expected;
    for (int i = 1; i <= failing; ++i) expected.push_back(i);
    EXPECT_EQ(committed, expected);
  }

  TempFolder target;
  std::vector<int> committed;
};

// The failure's first line: what failed, without the system's reason.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    const std::string text = failure.what();
    return text.substr(0, text.find("\r\n"));
  }
  return "no failure";
}

}  // namespace

TEST_F(EntryWritersTest, AWorkerThatFailsStopsTheRunThere) {
  struct Case {
    Fault fault;
    int failing;
    std::string text;
  };
  const Case cases[] = {
      {Fault::CannotCreate, 0, "Cannot create file " + target.Path() + Name(0)},
      {Fault::CannotCreate, 25, "Cannot create file " + target.Path() + Name(25)},
      {Fault::ShortWrite, 25, "Stream write error"},
      {Fault::ShortWrite, 40, "Stream write error"},  // it would have replaced a file
      {Fault::ShortWrite, kEntries - 1, "Stream write error"},
      // The worker succeeds; its entry then cannot be moved into place.
      {Fault::CannotCommit, 40, "Cannot create file " + target.Path() + Name(40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    SCOPED_TRACE(int(c.fault));
    committed.clear();
    {
      EntryWriters writers(
          2, [&](int count) { committed.push_back(count); }, FailingAt(c.failing, c.fault));
      // Adding stops at the failure once it is seen; finishing reports it,
      // and so does every later call.
      EXPECT_EQ(FailureOf([&] {
                  for (int i = 0; i < kEntries; ++i) Add(writers, i);
                  writers.Finish([] {});
                }),
                c.text);
      EXPECT_EQ(FailureOf([&] { writers.Finish([] {}); }), c.text);
      bool wrote = false;
      EXPECT_EQ(FailureOf([&] { writers.WriteHere([&] { wrote = true; }, [] {}); }), c.text);
      EXPECT_FALSE(wrote);
    }
    ExpectStoppedAt(c.failing);
    std::vector<std::string> left;
    ListFiles(target.Path(), "*", left);
    const bool oldFileStays = c.failing <= 40 && !FolderExists(target.Path() + "f40.txt");
    EXPECT_EQ(left.size(), static_cast<size_t>(c.failing) + (oldFileStays ? 1 : 0));
    for (int i = 0; i < kEntries; ++i) std::filesystem::remove_all(TempFolder::Host(target.Path() + Name(i)));
    target.Write("f40.txt", "old 40");
  }
}

// Ended before its queue is written, as a run that fails on the caller's
// thread ends it, while the workers still hold jobs: what they hold or
// wrote goes, and only what was committed stays.
TEST_F(EntryWritersTest, EndingWithJobsQueuedLeavesOnlyWhatWasCommitted) {
  {
    EntryWriters writers(
        2, [&](int count) { committed.push_back(count); },
        [](const std::string& destination, Destination known, std::string_view content) {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          return WriteEntryFile(destination, known, content);
        });
    for (int i = 0; i < kEntries; ++i) Add(writers, i);
  }
  EXPECT_LT(committed.size(), static_cast<size_t>(kEntries));
  ExpectStoppedAt(static_cast<int>(committed.size()));
}
