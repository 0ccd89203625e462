// Whether comparing a destination of its entry's size before writing it
// pays. In an update most such files are unchanged, and reading one costs
// far less than writing it again. Where every file changed (a rebuild
// that touched every file), each comparison is a read for nothing: after a
// run of them that all differed, only every so many is compared, until one
// is found unchanged again.
#pragma once

#include <atomic>

class ComparisonOdds {
 public:
  // Whether to compare the next destination of its entry's size. Asked on
  // the installation's thread only.
  bool WorthComparing();
  // What a comparison found; from any thread.
  void Found(bool unchanged);

 private:
  std::atomic<int> differedInARow_{0};
  int declined_ = 0;
};
