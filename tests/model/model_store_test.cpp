/*
 * Checks that a StiffnessMatrix lies column by column: entry (1, 2) is at offset MaxDofs.
 */
#include "model/model_store.h"

#include <gtest/gtest.h>

namespace planeframe {
namespace {

TEST(ModelStore, MatricesAreOneBasedColumnByColumn) {
  static StiffnessMatrix k{};
  k(2, 1) = 1.0;
  k(1, 2) = 2.0;
  EXPECT_EQ(k.data[1], 1.0);
  EXPECT_EQ(k.data[MaxDofs], 2.0);
  EXPECT_EQ(k.Column(2), &k(1, 2));
}

}  // namespace
}  // namespace planeframe
