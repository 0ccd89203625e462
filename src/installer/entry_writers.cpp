#include "installer/entry_writers.h"

#include "platform/file_comparison.h"

namespace {

// Bound the memory that queued contents hold, and how far the workers run
// ahead of the commits.
constexpr size_t kMaxPendingBytes = 4 << 20;
constexpr size_t kMaxPendingJobs = 256;
// How often a wait lets the window handle its messages.
constexpr unsigned kWaitSliceMs = 10;

}  // namespace

std::unique_ptr<ReplacingFileWriter> WriteEntryFile(const std::string& destination, Destination known,
                                                    std::string_view content) {
  auto file = std::make_unique<ReplacingFileWriter>(destination, known);
  file->Write(content.data(), content.size());
  file->Close();
  return file;
}

EntryWriters::EntryWriters(int threads, std::function<void(int committed)> onCommitted, WriteFileStep write,
                           std::function<void(bool unchanged)> onCompared)
    : onCommitted_(std::move(onCommitted)), write_(std::move(write)), onCompared_(std::move(onCompared)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

EntryWriters::~EntryWriters() {
  {
    Lock lock(mutex_);
    stopping_ = true;
  }
  workReady_.NotifyAll();
  threads_.clear();  // joins them
  // The jobs still queued go with the queue; each writer removes its file.
}

void EntryWriters::Work() {
  Lock lock(mutex_);
  for (;;) {
    workReady_.Wait(lock, [&] { return stopping_ || next_ < queue_.size(); });
    if (stopping_) return;
    const std::shared_ptr<Job> job = queue_[next_++];
    lock.Release();
    try {
      // A file that holds the entry's bytes already is left as it is. No
      // byte of the data file reaches the disk then, so it needs no check.
      bool unchanged = false;
      if (job->known == Destination::SameSize) {
        unchanged = FileHolds(job->destination, job->content);
        if (onCompared_) onCompared_(unchanged);
      }
      if (!unchanged) {
        job->check.Add(job->content);
        job->check.Finish();
        job->file = write_(job->destination, job->known, job->content);
      }
    } catch (...) {
      job->failure = std::current_exception();
    }
    const size_t written = job->content.size();
    std::string().swap(job->content);
    lock.Acquire();
    job->done = true;
    pendingBytes_ -= written;
    jobDone_.NotifyAll();
  }
}

void EntryWriters::CommitFinished(Lock& lock, const std::function<void()>& whileWaiting) {
  // After a failure nothing more is committed: the destructor removes the
  // rest.
  if (failure_) std::rethrow_exception(failure_);
  while (!queue_.empty() && queue_.front()->done) {
    if (queue_.front()->failure) {
      failure_ = queue_.front()->failure;
      std::rethrow_exception(failure_);
    }
    const std::shared_ptr<Job> job = queue_.front();
    queue_.pop_front();
    --next_;
    lock.Release();
    try {
      if (job->file) job->file->Commit(whileWaiting);
    } catch (...) {
      lock.Acquire();
      failure_ = std::current_exception();
      throw;
    }
    onCommitted_(++committed_);
    lock.Acquire();
  }
}

void EntryWriters::Wait(Lock& lock, const std::function<void()>& whileWaiting) {
  lock.Release();
  whileWaiting();
  lock.Acquire();
  CommitFinished(lock, whileWaiting);
  if (!queue_.empty() && !queue_.front()->done) jobDone_.WaitFor(lock, kWaitSliceMs);
  CommitFinished(lock, whileWaiting);
}

void EntryWriters::Add(std::string destination, Destination known, std::string content, EntryCheck check,
                       const std::function<void()>& whileWaiting) {
  Lock lock(mutex_);
  CommitFinished(lock, whileWaiting);
  while (queue_.size() >= kMaxPendingJobs || (pendingBytes_ > 0 && pendingBytes_ + content.size() > kMaxPendingBytes)) {
    Wait(lock, whileWaiting);
  }
  pendingBytes_ += content.size();
  queue_.push_back(std::make_shared<Job>(
      Job{std::move(destination), known, std::move(content), std::move(check), nullptr, nullptr, false}));
  workReady_.NotifyOne();
}

void EntryWriters::WriteHere(const std::function<void()>& write, const std::function<void()>& whileWaiting) {
  Finish(whileWaiting);
  write();
  onCommitted_(++committed_);
}

void EntryWriters::Finish(const std::function<void()>& whileWaiting) {
  Lock lock(mutex_);
  CommitFinished(lock, whileWaiting);
  while (!queue_.empty()) Wait(lock, whileWaiting);
}
