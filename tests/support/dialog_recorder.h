// Records the dialogs the code under test shows instead of showing them.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"

struct RecordedDialog {
  DialogKind kind;
  std::wstring text;
  bool operator==(const RecordedDialog&) const = default;
};

class DialogRecorder {
 public:
  DialogRecorder() {
    SetDialogSink([this](DialogKind kind, const std::wstring& text) { shown.push_back({kind, text}); });
  }
  ~DialogRecorder() { SetDialogSink(nullptr); }
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;

  std::vector<RecordedDialog> shown;
};
