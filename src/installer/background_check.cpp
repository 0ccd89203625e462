#include "installer/background_check.h"

BackgroundCheck::~BackgroundCheck() {
  {
    Lock lock(mutex_);
    stopping_ = true;
    changed_.NotifyAll();
  }
  thread_.reset();  // joins it
}

void BackgroundCheck::Work() {
  Lock lock(mutex_);
  for (;;) {
    changed_.Wait(lock, [&] { return hashed_ < filled_ || stopping_; });
    if (stopping_) return;
    const std::string& piece = buffers_[hashed_ % buffers_.size()];
    lock.Release();
    check_->Add(piece);
    lock.Acquire();
    ++hashed_;
    changed_.NotifyAll();
  }
}

void BackgroundCheck::Begin(EntryCheck check) {
  Lock lock(mutex_);
  // An entry given up half-way (a comparison that found a difference) may
  // still have pieces in the thread's hands.
  changed_.Wait(lock, [&] { return hashed_ == filled_; });
  check_.emplace(std::move(check));
  if (check_->Checks() && !thread_) thread_.emplace([this] { Work(); });
}

std::string& BackgroundCheck::NextBuffer() {
  Lock lock(mutex_);
  changed_.Wait(lock, [&] { return filled_ - hashed_ < buffers_.size(); });
  return buffers_[filled_ % buffers_.size()];
}

void BackgroundCheck::Filled() {
  Lock lock(mutex_);
  // Nothing to check: the piece is done with as soon as it is written.
  if (!check_->Checks()) {
    ++filled_, ++hashed_;
    return;
  }
  ++filled_;
  changed_.NotifyAll();
}

void BackgroundCheck::Finish() {
  Lock lock(mutex_);
  changed_.Wait(lock, [&] { return hashed_ == filled_; });
  check_->Finish();
}
