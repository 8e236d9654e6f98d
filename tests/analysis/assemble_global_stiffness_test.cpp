#include "analysis/assemble_global_stiffness.h"

#include <gtest/gtest.h>

#include <memory>

#include "analysis/member_matrices.h"
#include "frame_models.h"

namespace planeframe {
namespace {

// One horizontal member, node 1 fully restrained and node 2 free: positions
// 1..3 hold freedoms 4..6, positions 4..6 freedoms 1..3, so the matrix is the
// member stiffness with its two end blocks swapped. A second, identical member
// doubles every entry. The clearing stops at the leading 6 x 6 block.
TEST(AssembleGlobalStiffness, PlacesMemberStiffnessesByFreeFirstPositions) {
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  frames::AddNode(s, 2.0, 0.0, 0, 0, 0);
  frames::AddMember(s, 1, 2, 1000.0, 100.0);
  frames::AddMember(s, 1, 2, 1000.0, 100.0);
  for (double& entry : s.GlobalStiffness.data) entry = 5.0;
  Matrix6 k;
  FormLocalStiffness(s, 1, k);
  const int memberFreedomAt[7] = {0, 4, 5, 6, 1, 2, 3};

  for (int members = 0; members <= 2; ++members) {
    SCOPED_TRACE(::testing::Message() << members << " members");
    s.MemberCount = members;
    frames::NumberAndAssemble(s);
    for (int r = 1; r <= 6; ++r) {
      for (int q = 1; q <= 6; ++q) {
        EXPECT_EQ(s.GlobalStiffness(r, q), members * k(memberFreedomAt[r], memberFreedomAt[q]))
            << "(" << r << "," << q << ")";
      }
    }
    EXPECT_EQ(s.GlobalStiffness(7, 1), 5.0);
    EXPECT_EQ(s.GlobalStiffness(1, 7), 5.0);
  }
}

}  // namespace
}  // namespace planeframe
