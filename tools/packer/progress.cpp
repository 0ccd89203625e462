/*
 * Counts bytes as they pass and, only when standard error is a terminal, redraws one line there.
 * It first draws after a second from construction, then at most every 200 ms; the destructor
 * blanks 60 columns if it drew.
 */
#include "progress.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

constexpr auto kQuietFor = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

}  // namespace

Progress::Progress(std::string what, uint64_t totalBytes)
    : what_(std::move(what)), total_(totalBytes), terminal_(isatty(fileno(stderr)) != 0) {}

Progress::~Progress() {
  if (shown_) std::fprintf(stderr, "\r%*s\r", 60, "");
}

void Progress::Advance(uint64_t bytes) {
  done_ += bytes;
  if (!terminal_) return;
  const auto now = Clock::now();
  if (now - start_ < kQuietFor || now - lastDrawn_ < kRedrawEvery) return;
  lastDrawn_ = now;
  shown_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // At least a second has passed here, so the rate never divides by zero; a zero total shows 100%.
  const double percent = total_ ? 100.0 * static_cast<double>(done_) / static_cast<double>(total_) : 100.0;
  std::fprintf(stderr, "\r%s: %3.0f%%  %.1f MB/s   ", what_.c_str(), percent,
               static_cast<double>(done_) / 1e6 / seconds);
  std::fflush(stderr);
}
