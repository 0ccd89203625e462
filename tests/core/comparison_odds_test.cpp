#include "installer/comparison_odds.h"

#include <gtest/gtest.h>

// After 16 destinations in a row that all differed, one in eight is
// compared; one found unchanged brings every comparison back.
TEST(ComparisonOdds, DoubtsAfterARunOfDifferencesUntilOneIsUnchanged) {
  ComparisonOdds odds;
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(odds.WorthComparing());
    odds.Found(false);
  }
  int compared = 0;
  for (int i = 0; i < 64; ++i) compared += odds.WorthComparing();
  EXPECT_EQ(compared, 8);
  odds.Found(true);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(odds.WorthComparing());
  // A difference now and then keeps every comparison.
  for (int i = 0; i < 100; ++i) {
    odds.Found(i % 10 == 0);
    EXPECT_TRUE(odds.WorthComparing());
  }
}
