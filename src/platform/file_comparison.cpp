#include "platform/file_comparison.h"

#include "platform/failure.h"
#include "platform/file_stream.h"

FileComparison::FileComparison(const std::string& path) {
  try {
    file_ = OpenFileForReading(path, FileSharing::ReadWrite);
  } catch (const Failure&) {
    // Not readable: written as if it differed.
  }
}

bool FileComparison::Next(std::string_view piece) {
  if (!file_) return false;
  buffer_.resize(piece.size());
  if (file_->Read(buffer_.data(), buffer_.size()) != piece.size() || buffer_ != piece) file_.reset();
  return file_ != nullptr;
}

bool FileComparison::Finish() {
  char beyond;
  const bool same = file_ && file_->Read(&beyond, 1) == 0;
  file_.reset();
  return same;
}

bool FileHolds(const std::string& path, std::string_view content) {
  FileComparison file(path);
  return file.Next(content) && file.Finish();
}
