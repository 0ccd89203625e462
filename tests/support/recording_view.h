// Stands in for the main window and the shell: records what the installer's
// logic did to them, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer/installer_shell.h"
#include "installer/main_window_view.h"

class RecordingView : public MainWindowView {
 public:
  void SetCaption(const std::string& text) override { caption = text; }
  std::string FolderText() const override { return folder; }
  void SetFolderText(const std::string& text) override { folder = text; }
  void EnableRunOption(bool enabled) override { runEnabled = enabled; }
  void DisableControlsForRun() override { events.push_back("disable"); }
  void SetProgressRange(int maximum) override { events.push_back("range " + std::to_string(maximum)); }
  void SetProgressPosition(int position) override {
    events.push_back("position " + std::to_string(position));
    if (onPosition) onPosition(position);
  }
  void ProcessMessages() override { ++messagePumps; }
  bool GoToFolderChecked() const override { return goToFolder; }
  bool RunChecked() const override { return run; }
  void Close() override { events.push_back("close"); }

  std::string caption = "Setup";
  std::string folder;
  bool runEnabled = true;
  bool goToFolder = true;
  bool run = true;
  int messagePumps = 0;
  std::vector<std::string> events;
  std::function<void(int)> onPosition;  // a test's step in the middle of a run
};

class RecordingShell : public InstallerShell {
 public:
  explicit RecordingShell(std::vector<std::string>& events) : events_(events) {}
  void OpenFolder(const std::string& folder) override { events_.push_back("open " + folder); }
  bool SetCurrentFolder(const std::string& folder) override {
    events_.push_back("current " + folder);
    return true;
  }
  void StartCommand(const std::string& commandLine, const std::string& installFolder) override {
    events_.push_back("start " + commandLine + " from " + installFolder);
  }
  std::string UninstallerProgram() override { return "the uninstaller"; }
  void AddStartMenuShortcut(const StartMenuShortcut& shortcut) override {
    events_.push_back("shortcut " + shortcut.name + " to " + shortcut.file + " in " + shortcut.folder);
  }
  void RegisterInstalledProgram(const InstalledProgram& program) override {
    events_.push_back("register " + program.key);
    registered.push_back(program);
  }
  std::vector<InstalledProgram> registered;

 private:
  std::vector<std::string>& events_;
};
