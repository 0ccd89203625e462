// The main window's controls as designed: kind, text and place at 96 DPI,
// in creation order, which is also the tab order of those that take the
// focus. Apart from the window code so that tests can measure every
// language's texts against the controls that show them.
#pragma once

#include <array>
#include <optional>

#include "platform/texts.h"

namespace main_window {

// The client area at 96 DPI; everything scales from there.
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 299;
constexpr int kFontPoints = 8;
constexpr const wchar_t* kFontFace = L"MS Sans Serif";

enum class Kind { Separator, Label, BoldLabel, ProgressBar, Button, Panel, Picture, Edit, CheckBox };

struct Bounds {
  int left, top, width, height;
};

struct Control {
  Kind kind;
  bool inPanel;  // a child of the white header, Panel1
  std::optional<TextId> text;
  Bounds bounds;
};

// Bevel1, Bevel2, lbProcess, lbDirProg, Progress, butClose, butInstall,
// Panel1, Image1, lbBoldTitle, lbTitle, edDir, chGoDir, butDirSel, chRun.
constexpr std::array<Control, 15> kControls = {{
    {Kind::Separator, false, {}, {0, 57, 460, 16}},
    {Kind::Separator, false, {}, {0, 249, 460, 50}},
    {Kind::Label, false, TextId::ProcessLabel, {24, 195, 102, 13}},
    {Kind::Label, false, TextId::FolderLabel, {24, 72, 106, 13}},
    {Kind::ProgressBar, false, {}, {16, 219, 423, 17}},
    {Kind::Button, false, TextId::ExitButton, {368, 264, 75, 25}},
    {Kind::Button, false, TextId::InstallButton, {288, 264, 75, 25}},
    {Kind::Panel, false, {}, {0, 0, 460, 57}},
    {Kind::Picture, true, {}, {402, 0, 58, 57}},
    {Kind::BoldLabel, true, TextId::HeaderTitle, {16, 8, 141, 13}},
    {Kind::Label, true, TextId::HeaderPrompt, {32, 32, 256, 13}},
    {Kind::Edit, false, {}, {16, 96, 353, 21}},
    {Kind::CheckBox, false, TextId::GoToFolderOption, {32, 136, 305, 17}},
    {Kind::Button, false, TextId::ChooseButton, {376, 94, 75, 25}},
    {Kind::CheckBox, false, TextId::RunOption, {32, 160, 305, 17}},
}};

}  // namespace main_window
