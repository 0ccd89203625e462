// Installers bound to their payload: a Setup.exe that installs only the
// data file it was bound to, and one that carries it inside.
#include "installation.h"
#include "pack/binding.h"
#include "pack/memory_stream.h"
#include "platform/files.h"
#include "support/damaged_archive.h"

namespace {

class BoundInstaller : public Installation {
 protected:
  std::vector<MemoryEntry> Vendor() const {
    return {{"a.txt", "vendor"},
            {"marker.exe", TempFolder::ReadFile(g_markerExe)},
            {"options.setup.txt", "name=Vendor\r\nrun=marker.exe"}};
  }
  std::string VendorData() const { return BuildArchive(Vendor(), Checksums::Yes); }
  std::string ForeignData() const {
    return BuildArchive({{"a.txt", "foreign"}, {"options.setup.txt", "name=Foreign"}}, Checksums::Yes);
  }

  // The copy of Setup.exe bound to `data`, or carrying it.
  void Bind(const std::string& data, BindingKind kind) {
    MemoryStream stream(data);
    std::string program = BoundProgram(TempFolder::ReadFile(g_setupExe), stream, kind);
    if (kind == BindingKind::Inside) program += data;
    folder.Write("Setup.exe", program);
  }

  // A payload in three data files, the first with the options, and the
  // copy of Setup.exe bound to them in that order.
  std::vector<std::string> Volumes() const {
    return {BuildArchive({{"a.txt", "first"}, {"options.setup.txt", "name=Big\r\nrun=marker.exe"}}, Checksums::Yes),
            BuildArchive({{"b.txt", "second"}, {"marker.exe", TempFolder::ReadFile(g_markerExe)}}, Checksums::Yes),
            BuildArchive(LastVolume(), Checksums::Yes)};
  }
  static std::vector<MemoryEntry> LastVolume() { return {{"c.txt", "third"}, {"sub\\d.txt", "fourth"}}; }
  void BindVolumes() {
    std::vector<MemoryStream> streams;
    for (const std::string& volume : Volumes()) streams.emplace_back(volume);
    std::vector<ReadStream*> volumes;
    for (MemoryStream& stream : streams) volumes.push_back(&stream);
    folder.Write("Setup.exe", BoundProgram(TempFolder::ReadFile(g_setupExe), volumes, BindingKind::Bound));
  }

  // Starts the program, whose window must show `caption`, and installs to
  // the end; `run` ticks the run option.
  void InstallShowing(const std::wstring& caption, bool run = false) {
    HWND window = StartOnDataFile(Target(), false, run);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), caption);
    Click(controls[kInstall]);
    EXPECT_EQ(setup->WaitForExit(), 0u);
  }

  // Starts the program, which must refuse to start, with this notice.
  void ExpectRefusal(const std::wstring& text) {
    Launch();
    const DialogInfo notice = Answer(*setup);
    EXPECT_EQ(notice.caption, L"Setup");
    EXPECT_EQ(notice.text, text);
    EXPECT_EQ(setup->WaitForExit(), 1u);
  }
};

const std::wstring kNotItsData = L"Не обнаружен файл с данными этой установки. Получите новую копию установки.";

}  // namespace

// Another data file beside it, sorting first as in a Downloads folder, is
// passed over; the options on disk beside it are not taken.
TEST_F(BoundInstaller, InstallsTheDataFileItIsBoundTo) {
  Bind(VendorData(), BindingKind::Bound);
  folder.Write("vendor.dat", VendorData());
  folder.Write("aaa.dat", ForeignData());
  InstallShowing(L"Vendor");
  EXPECT_EQ(target.Read("app\\a.txt"), "vendor");
}

TEST_F(BoundInstaller, InstallsNothingButItsOwnDataFile) {
  Bind(VendorData(), BindingKind::Bound);
  struct Case {
    const char* what;
    std::string inPlace;
  };
  const Case cases[] = {
      {"a foreign data file in its place", ForeignData()},
      {"its entries without checksums", BuildArchive(Vendor())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("vendor.dat", c.inPlace);
    ExpectRefusal(kNotItsData);
  }
  EXPECT_FALSE(target.Exists("app"));
}

// Alone in its folder, it installs what it carries and starts the run
// command from it.
TEST_F(BoundInstaller, OneFileInstallsWhatItCarries) {
  Bind(VendorData(), BindingKind::Inside);
  DeleteFileW(Utf8ToWide(folder.Path() + "options.setup.txt").c_str());
  folder.Write("aaa.dat", ForeignData());  // data files beside it are ignored
  InstallShowing(L"Vendor", true);
  EXPECT_EQ(target.Read("app\\a.txt"), "vendor");
  EXPECT_FALSE(WaitForMarker(Target()).empty());
}

// One changed byte in what it carries: in a content, the run stops there;
// in the directory, it does not start.
TEST_F(BoundInstaller, OneFileWithAChangedByteInstallsNothingWrong) {
  Bind(DamagedArchive(Vendor(), "a.txt"), BindingKind::Inside);
  ASSERT_NE(StartOnDataFile(Target()), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(Answer(*setup).text, Utf8ToWide(DamagedText("a.txt")));
  EXPECT_FALSE(target.Exists("app\\a.txt"));
  ExpectStoppedRun();

  Bind(VendorData(), BindingKind::Inside);
  std::string program = TempFolder::ReadFile(Program());
  program[program.size() - 5] ^= 1;  // in the directory's last entry
  folder.Write("Setup.exe", program);
  ExpectRefusal(Utf8ToWide(DamagedText("Setup.exe")));
}

// Three volumes install as one run, found by their identities whatever
// their names; the run command, in the second, starts after the last.
TEST_F(BoundInstaller, InstallsEveryVolumeOfItsPayload) {
  BindVolumes();
  const std::vector<std::string> volumes = Volumes();
  folder.Write("Big.dat", volumes[0]);
  folder.Write("Big-2.dat", volumes[2]);  // swapped names
  folder.Write("Big-3.dat", volumes[1]);
  InstallShowing(L"Big", true);
  EXPECT_EQ(target.Read("app\\a.txt"), "first");
  EXPECT_EQ(target.Read("app\\b.txt"), "second");
  EXPECT_EQ(target.Read("app\\c.txt"), "third");
  EXPECT_EQ(target.Read("app\\sub\\d.txt"), "fourth");
  EXPECT_FALSE(WaitForMarker(Target()).empty());
}

// A volume missing, or another data file in its place: nothing starts,
// and the notice says which one. A damaged byte in the last: the run stops
// there and names it.
TEST_F(BoundInstaller, AVolumeAtFaultIsNamedAndNothingWrongIsInstalled) {
  BindVolumes();
  const std::vector<std::string> volumes = Volumes();
  folder.Write("Big.dat", volumes[0]);
  folder.Write("Big-3.dat", volumes[2]);
  ExpectRefusal(L"Не обнаружен файл с данными этой установки (2 из 3). Получите новую копию установки.");
  folder.Write("Big-2.dat", ForeignData());
  ExpectRefusal(L"Не обнаружен файл с данными этой установки (2 из 3). Получите новую копию установки.");
  EXPECT_FALSE(target.Exists("app"));

  folder.Write("Big-2.dat", volumes[1]);
  folder.Write("Big-3.dat", DamagedArchive(LastVolume(), "sub\\d.txt"));
  ASSERT_NE(StartOnDataFile(Target()), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(Answer(*setup).text, Utf8ToWide(DamagedText("Big-3.dat (sub\\d.txt)")));
  EXPECT_EQ(target.Read("app\\b.txt"), "second");
  EXPECT_FALSE(target.Exists("app\\sub\\d.txt"));
  ExpectStoppedRun();
}

// A binding block changed after packing so that it no longer reads (more
// volumes than it holds) makes an installer that installs nothing, never
// one that takes any data file as an unbound one would.
TEST_F(BoundInstaller, AnUnreadableBindingInstallsNothing) {
  BindVolumes();
  std::string program = TempFolder::ReadFile(Program());
  const size_t block = program.find(std::string(binding::kMarker.begin(), binding::kMarker.end()));
  ASSERT_NE(block, std::string::npos);
  program[block + binding::kBlockSize] = static_cast<char>(binding::kMaxVolumes);
  folder.Write("Setup.exe", program);
  folder.Write("any.dat", ForeignData());
  ExpectRefusal(kNotItsData);
  EXPECT_FALSE(target.Exists("app"));
}
