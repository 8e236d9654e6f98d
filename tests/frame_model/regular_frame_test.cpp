// The regular frame generator: its numbering and coordinates, its model
// file read back unchanged, its refusals, and a portal of one bay and one
// storey holding the closed forms of a pinned-base portal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame_analysis/analyse_frame.h"
#include "frame_model/regular_frame.h"
#include "model_file/model_file.h"

namespace planeframe {
namespace {

RegularFrameLayout TwoBaysThreeStoreys() {
  RegularFrameLayout layout;
  layout.bays = 2;
  layout.storeys = 3;
  layout.spans = {6.0, 4.5};
  layout.heights = {4.0};  // one height for every storey
  layout.column = {"C1", 0.02, 3e-4, 2.05e7};
  layout.beam = {"B1", 0.01, 5e-4, 2.05e7};
  layout.beamLoad = -2.0;
  layout.floorLoad = 1.5;
  return layout;
}

TEST(RegularFrame, NumbersNodesLevelByLevelAndMembersStoreyByStorey) {
  FrameModel model;
  std::string error;
  ASSERT_TRUE(RegularFrame(TwoBaysThreeStoreys(), model, error)) << error;
  ASSERT_EQ(model.nodes.size(), 12u);    // 3 lines x 4 levels
  ASSERT_EQ(model.members.size(), 15u);  // 3 storeys x (3 columns + 2 beams)
  EXPECT_EQ(model.title, "Regular frame: 2 bays × 3 storeys");
  EXPECT_EQ(model.nodes[11].x, 10.5);
  EXPECT_EQ(model.nodes[11].y, 12.0);
  EXPECT_EQ(model.nodes[4].x, 6.0);
  EXPECT_EQ(model.nodes[4].y, 4.0);
  for (int n = 0; n < 12; ++n) {
    const Restraint held = n < 3 ? Restraint::Fixed : Restraint::Free;
    EXPECT_EQ(model.nodes[n].support[0].restraint, held) << n;
    EXPECT_EQ(model.nodes[n].support[2].restraint, held) << n;
  }
  // Storey 2: columns 6, 7, 8 from level 1 to 2, then beams 9 and 10 at level 2.
  EXPECT_EQ(model.members[5].i, 4);
  EXPECT_EQ(model.members[5].j, 7);
  EXPECT_EQ(model.members[5].section, 0);
  EXPECT_EQ(model.members[8].i, 7);
  EXPECT_EQ(model.members[8].j, 8);
  EXPECT_EQ(model.members[8].section, 1);
  ASSERT_EQ(model.loadCases.size(), 2u);
  EXPECT_EQ(model.loadCases[0].memberLoads.size(), 6u);
  EXPECT_EQ(model.loadCases[0].memberLoads[2].member, 9);
  ASSERT_EQ(model.loadCases[1].nodalLoads.size(), 3u);
  EXPECT_EQ(model.loadCases[1].nodalLoads[2].node, 10);
  EXPECT_EQ(model.loadCases[1].nodalLoads[2].fx, 1.5);
}

// For input.dat, which holds one load case: the beam loads and the floor
// forces together; a single load keeps its own case.
TEST(RegularFrame, PutsBothLoadsInOneCaseWhenAsked) {
  RegularFrameLayout layout = TwoBaysThreeStoreys();
  layout.oneCase = true;
  FrameModel model;
  std::string error;
  ASSERT_TRUE(RegularFrame(layout, model, error)) << error;
  ASSERT_EQ(model.loadCases.size(), 1u);
  EXPECT_EQ(model.loadCases[0].name, "loads");
  EXPECT_EQ(model.loadCases[0].memberLoads.size(), 6u);
  ASSERT_EQ(model.loadCases[0].nodalLoads.size(), 3u);
  EXPECT_EQ(model.loadCases[0].nodalLoads[2].node, 10);
  layout.beamLoad = 0.0;
  ASSERT_TRUE(RegularFrame(layout, model, error)) << error;
  ASSERT_EQ(model.loadCases.size(), 1u);
  EXPECT_EQ(model.loadCases[0].name, "lateral");
}

TEST(RegularFrame, ItsModelFileReadsBackToTheSameText) {
  RegularFrameLayout layout = TwoBaysThreeStoreys();
  layout.base = RegularFrameBase::Pinned;
  layout.spans = {6.1, 0.3};  // a sum that is not exact in binary
  FrameModel model;
  std::string error;
  ASSERT_TRUE(RegularFrame(layout, model, error)) << error;
  EXPECT_EQ(model.nodes[0].support[2].restraint, Restraint::Free);
  const std::string text = WriteModelFile(model);
  FrameModel read;
  ModelFileError refusal;
  ASSERT_TRUE(ReadModelFile(text, read, refusal)) << refusal.Message();
  EXPECT_EQ(WriteModelFile(read), text);
}

TEST(RegularFrame, RefusesWhatIsNotAFrame) {
  struct Case {
    const char* what;
    void (*change)(RegularFrameLayout&);
    const char* error;
  };
  const Case cases[] = {
      {"no bay", [](RegularFrameLayout& s) { s.bays = 0; }, "a frame needs at least one bay and one storey"},
      {"spans of another count", [](RegularFrameLayout& s) { s.spans = {6.0, 4.0, 5.0}; },
       "spans: expected 1 or 2 values, one for each bay, not 3"},
      {"a height of zero", [](RegularFrameLayout& s) { s.heights = {4.0, 0.0, 4.0}; },
       "heights: expected positive numbers"},
      {"no E", [](RegularFrameLayout& s) { s.beam.modulus = 0.0; }, "beam: A, I and E must be positive numbers"},
      {"one name", [](RegularFrameLayout& s) { s.beam.name = "C1"; },
       "beam: the beams' section needs a name other than the columns'"},
      {"no load", [](RegularFrameLayout& s) { s.beamLoad = s.floorLoad = 0.0; },
       "a model needs a load case: give a beam load or a floor load"},
      {"a load not finite", [](RegularFrameLayout& s) { s.floorLoad = NAN; }, "the loads must be finite numbers"},
  };
  for (const Case& c : cases) {
    RegularFrameLayout layout = TwoBaysThreeStoreys();
    c.change(layout);
    FrameModel model;
    model.title = "untouched";
    std::string error;
    EXPECT_FALSE(RegularFrame(layout, model, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(model.title, "untouched") << c.what;
  }
}

// A pinned-base portal, span L and height h, columns and beam of one I,
// axially all but rigid. Under P at the left eave: vertical reactions
// -+Ph/L (statics) and each base taking P/2 (antisymmetry). Under w on the
// beam: the thrust w L^2 / (4 h (2k + 3)), k = (I_beam h) / (I_column L).
TEST(RegularFrame, PinnedPortalHoldsItsClosedForms) {
  RegularFrameLayout layout;
  layout.spans = {6.0};
  layout.heights = {4.0};
  layout.base = RegularFrameBase::Pinned;
  layout.column = {"column", 1e3, 1e-4, 2e7};
  layout.beam = {"beam", 1e3, 1e-4, 2e7};
  layout.beamLoad = -3.0;
  layout.floorLoad = 10.0;
  FrameModel model;
  std::string error;
  ASSERT_TRUE(RegularFrame(layout, model, error)) << error;
  const FrameResults results = AnalyseFrame(model);
  ASSERT_FALSE(results.mechanism.found) << results.mechanism.message;
  const double L = 6.0, h = 4.0, w = 3.0, P = 10.0;
  const auto& gravity = results.cases[0].reactions;
  const double k = h / L;
  const double thrust = w * L * L / (4.0 * h * (2.0 * k + 3.0));
  EXPECT_NEAR(gravity[0][0], thrust, 1e-6 * thrust);
  EXPECT_NEAR(gravity[1][0], -thrust, 1e-6 * thrust);
  EXPECT_NEAR(gravity[0][1], w * L / 2.0, 1e-9);
  const auto& lateral = results.cases[1].reactions;
  EXPECT_NEAR(lateral[0][0], -P / 2.0, 1e-6 * P);
  EXPECT_NEAR(lateral[1][0], -P / 2.0, 1e-6 * P);
  EXPECT_NEAR(lateral[1][1], P * h / L, 1e-9);
  EXPECT_NEAR(lateral[0][1], -P * h / L, 1e-9);
}

}  // namespace
}  // namespace planeframe
