#include "installer/entry_writers.h"

#include "platform/cp1251.h"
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
                           std::function<void(const std::string& destination)> onWritten)
    : onCommitted_(std::move(onCommitted)), write_(std::move(write)), onWritten_(std::move(onWritten)) {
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
      // Every entry is checked, also one whose file is left alone: a file
      // that equals damaged content must not pass for what was packed.
      job->check.Add(job->content);
      job->check.Finish();
      // A file that holds the entry's bytes already is left as it is.
      if (job->known != Destination::SameSize || !FileHolds(job->destination, job->content)) {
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
    uncommittedFiles_.erase(uncommittedFiles_.find(job->fileKey));
    lock.Release();
    try {
      if (job->file) {
        job->file->Commit(whileWaiting);
        if (onWritten_) onWritten_(job->destination);
      }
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
  // Names that differ in letter case only name one file on Windows.
  std::string fileKey = cp1251::LowerCase(destination);
  Lock lock(mutex_);
  CommitFinished(lock, whileWaiting);
  // An entry for a file that an earlier one still has to commit waits for
  // that commit: its comparison must see what the earlier one wrote, so
  // that the later entry's content is what stays, as in directory order.
  while (queue_.size() >= kMaxPendingJobs || (pendingBytes_ > 0 && pendingBytes_ + content.size() > kMaxPendingBytes) ||
         uncommittedFiles_.contains(fileKey)) {
    Wait(lock, whileWaiting);
  }
  pendingBytes_ += content.size();
  uncommittedFiles_.insert(fileKey);
  queue_.push_back(std::make_shared<Job>(Job{std::move(destination), std::move(fileKey), known, std::move(content),
                                             std::move(check), nullptr, nullptr, false}));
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
