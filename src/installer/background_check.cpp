#include "installer/background_check.h"

BackgroundCheck::BackgroundCheck(EntryCheck check) : check_(std::move(check)) {
  if (check_.Checks()) thread_.emplace([this] { Work(); });
}

BackgroundCheck::~BackgroundCheck() { Stop(); }

void BackgroundCheck::Work() {
  Lock lock(mutex_);
  for (;;) {
    changed_.Wait(lock, [&] { return hashed_ < filled_ || stopping_; });
    if (hashed_ == filled_) return;
    const std::string& piece = buffers_[hashed_ % buffers_.size()];
    lock.Release();
    check_.Add(piece);
    lock.Acquire();
    ++hashed_;
    changed_.NotifyAll();
  }
}

std::string& BackgroundCheck::NextBuffer() {
  Lock lock(mutex_);
  changed_.Wait(lock, [&] { return filled_ - hashed_ < buffers_.size() || !thread_; });
  return buffers_[filled_ % buffers_.size()];
}

void BackgroundCheck::Filled() {
  if (!thread_) return;
  Lock lock(mutex_);
  ++filled_;
  changed_.NotifyAll();
}

void BackgroundCheck::Stop() {
  {
    Lock lock(mutex_);
    stopping_ = true;
    changed_.NotifyAll();
  }
  thread_.reset();  // joins it; a thread stopped early leaves pieces unhashed
}

void BackgroundCheck::Finish() {
  Stop();
  check_.Finish();
}
