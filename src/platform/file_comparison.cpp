#include "platform/file_comparison.h"

#include "platform/failure.h"
#include "platform/file_stream.h"

FileComparison::FileComparison(const std::string& path) {
  try {
    // Sharing delete as well: a comparison never makes another program's
    // rename or delete of the file fail.
    file_ = OpenFileForReading(path, FileSharing::Any);
  } catch (const Failure&) {
    // Not readable: written as if it differed.
  }
}

bool FileComparison::Next(std::string_view piece) {
  if (!file_) return false;
  buffer_.resize(piece.size());
  if (file_->Read(buffer_.data(), buffer_.size()) != piece.size() || buffer_ != piece) file_.reset();
  compared_ += piece.size();
  return file_ != nullptr;
}

bool FileComparison::Finish() {
  // The open file's own size, not a read that fails past the last byte
  // compared: a read also fails on a locked range or a dropped network
  // folder, and a file that grew since it was listed holds more.
  const bool same = file_ && file_->Size() == compared_;
  file_.reset();
  return same;
}

bool FileHolds(const std::string& path, std::string_view content) {
  FileComparison file(path);
  return file.Next(content) && file.Finish();
}
