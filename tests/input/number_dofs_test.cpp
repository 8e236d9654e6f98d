/*
 * Checks NumberDofs against lists worked out by hand, covering mixed supports, none, full
 * restraint and an empty structure.
 */
#include "input/number_dofs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace planeframe {
namespace {

struct NumberingCase {
  const char* name;
  std::vector<int> codes;  // three per node: u, v, r
  std::vector<int> free;
  std::vector<int> fixed;
  // Place of each freedom once the free ones come first: in the first case freedom 9 is the fourth
  // free one and gets 4, and freedom 1 is the first fixed one and gets 4 + 1 = 5.
  std::vector<int> order;  // DofOrder(1..3*NodeCount)
};

std::vector<int> Leading(const DofNumbers& list, int count) {
  return std::vector<int>(list.data, list.data + count);
}

TEST(NumberDofs, ListsCountsAndFreeFirstPositions) {
  const NumberingCase cases[] = {
      {"fixed, free and pinned nodes",
       {1, 1, 1, 0, 0, 0, 1, 1, 0},
       {4, 5, 6, 9},
       {1, 2, 3, 7, 8},
       {5, 6, 7, 1, 2, 3, 8, 9, 4}},
      {"no supports", {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, {}, {1, 2, 3, 4, 5, 6}},
      {"everything restrained", {1, 1, 1, 1, 1, 1}, {}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {"no nodes", {}, {}, {}, {}},
  };
  for (const NumberingCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = std::make_unique<ModelStore>();
    ModelStore& s = *store;
    s.NodeCount = static_cast<int>(c.codes.size()) / 3;
    // Freedom g is 3 * (node - 1) + component, so g = 8 sets component 7 % 3 + 1 = 2 of node 7 / 3
    // + 1 = 3.
    for (int g = 1; g <= 3 * s.NodeCount; ++g) s.NodeFix((g - 1) % 3 + 1, (g - 1) / 3 + 1) = c.codes[g - 1];
    // Sentinels show which entries the numbering leaves alone.
    for (int g = 1; g <= MaxDofs; ++g) {
      s.FreeDofList(g) = -7;
      s.FixedDofList(g) = -7;
      s.DofOrder(g) = -7;
    }
    // Stale counts, so a numbering that added to them without starting from zero would fail.
    s.FreeDofCount = 99;
    s.FixedDofCount = 99;

    NumberDofs(s);

    EXPECT_EQ(s.FreeDofCount, static_cast<int>(c.free.size()));
    EXPECT_EQ(s.FixedDofCount, static_cast<int>(c.fixed.size()));
    EXPECT_EQ(Leading(s.FreeDofList, s.FreeDofCount), c.free);
    EXPECT_EQ(Leading(s.FixedDofList, s.FixedDofCount), c.fixed);
    EXPECT_EQ(Leading(s.DofOrder, 3 * s.NodeCount), c.order);
    EXPECT_EQ(s.FreeDofList(s.FreeDofCount + 1), -7);
    EXPECT_EQ(s.FixedDofList(s.FixedDofCount + 1), -7);
    EXPECT_EQ(s.DofOrder(3 * s.NodeCount + 1), -7);
  }
}

}  // namespace
}  // namespace planeframe
