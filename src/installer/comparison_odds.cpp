#include "installer/comparison_odds.h"

namespace {

// Measured on an update where every file changed at its size: comparing
// all of them cost 16 % (2,000 files) over writing them without a look.
constexpr int kDifferencesBeforeDoubt = 16;
constexpr int kCompareOneIn = 8;

}  // namespace

bool ComparisonOdds::WorthComparing() {
  if (differedInARow_.load(std::memory_order_relaxed) < kDifferencesBeforeDoubt) return true;
  return ++declined_ % kCompareOneIn == 0;
}

void ComparisonOdds::Found(bool unchanged) {
  if (unchanged) {
    differedInARow_.store(0, std::memory_order_relaxed);
  } else {
    differedInARow_.fetch_add(1, std::memory_order_relaxed);
  }
}
