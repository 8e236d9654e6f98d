// One member of a frame model on its own (the workbench's member view on a
// model file) against closed forms on the example models, the numbers the
// workbench's switch puts on every figure of a model, and the storey drifts
// on any frame.
#include "report/frame_member_view.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "frame_analysis/analyse_frame.h"
#include "frame_analysis/member_diagram.h"
#include "model_file/model_file.h"
#include "report/serviceability.h"

namespace planeframe {
namespace {

struct SolvedModel {
  FrameModel model;
  FrameResults results;
};

SolvedModel SolvedExample(const std::string& name) {
  std::ifstream file(std::string(PLANEFRAME_TEST_DATA) + "/../examples/models/" + name + "/model.json",
                     std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  SolvedModel solved;
  ModelFileError error;
  EXPECT_TRUE(ReadModelFile(text, solved.model, error)) << name << ": " << error.Message();
  solved.results = AnalyseFrame(solved.model);
  EXPECT_FALSE(solved.results.mechanism.found) << name;
  return solved;
}

ModelFigureOptions Options(const FrameModel& model) { return {Language::English, DisplayUnitsOf(model.units, {})}; }

const MemberQuantity& Quantity(const MemberView& view, MemberQuantityId id) {
  for (const MemberQuantity& q : view.quantities) {
    if (q.id == id) return q;
  }
  return view.quantities.front();
}

// The propped cantilever (fixed at x = 0, on a roller at L = 6 m) under
// P = 20 kN at a = 2 m: the prop carries R = P a^2 (3L - a) / (2 L^3), the
// root's moment is -P a b (L + b) / (2 L^2), the moment under the load R b,
// and the deflection there P a^3 b^2 (3L + b) / (12 EI L^3) downwards.
TEST(FrameMemberView, ProppedCantileverUnderItsPointLoad) {
  const SolvedModel s = SolvedExample("propped-cantilever-point-load");
  const MemberView view = DescribeFrameMember(s.model, s.results.cases[0], 1, Options(s.model));
  const double P = 20.0, L = 6.0, a = 2.0, b = 4.0, EI = 205000000.0 * 7.21e-05;
  const double R = P * a * a * (3.0 * L - a) / (2.0 * L * L * L);
  EXPECT_EQ(view.title, "Member 1: from node 1 to node 2, L = 6 m");
  const MemberQuantity& M = Quantity(view, MemberQuantityId::Moment);
  EXPECT_NEAR(M.atI, -P * a * b * (L + b) / (2.0 * L * L), 1e-9);
  EXPECT_NEAR(M.atJ, 0.0, 1e-9);
  EXPECT_NEAR(M.extreme.max, R * b, 1e-9);
  EXPECT_DOUBLE_EQ(M.extreme.xMax, a);
  EXPECT_EQ(M.texts[2], "11.8519");
  EXPECT_EQ(M.texts[3], "2");
  // V steps by P under the load: the figure's outline has a vertical step.
  const MemberQuantity& V = Quantity(view, MemberQuantityId::Shear);
  EXPECT_NEAR(V.extreme.max - V.extreme.min, P, 1e-9);
  bool step = false;
  for (const Shape& shape : V.figure.shapes) {
    if (shape.style != "outline") continue;
    for (std::size_t k = 1; k < shape.points.size(); ++k) {
      step = step || (shape.points[k].x == shape.points[k - 1].x && shape.points[k].y != shape.points[k - 1].y);
    }
  }
  EXPECT_TRUE(step);
  const MemberQuantity& D = Quantity(view, MemberQuantityId::Deflection);
  EXPECT_NEAR(D.atI, 0.0, 1e-9);
  EXPECT_NEAR(D.atJ, 0.0, 1e-9);
  const double under = P * a * a * a * b * b * (3.0 * L + b) / (12.0 * EI * L * L * L);
  EXPECT_NEAR(AxisDisplacementAt(s.results.cases[0].memberDiagrams[0], a).v, -under, 1e-12);
  // The largest deflection lies beyond the load, towards the prop.
  EXPECT_LT(D.extreme.min, -1000.0 * under);
  EXPECT_GT(D.extreme.xMin, a);
  ASSERT_EQ(view.quantities.size(), 4u);
  for (const MemberQuantity& q : view.quantities) EXPECT_EQ(q.texts.size(), 6u);
}

// The three-hinged portal (span 8 m, height 4 m, w = 10 kN/m on the beam,
// the hinge at its middle): no moment at the hinge, the thrust
// H = w L^2 / (8 h) = 20 kN, so M = H h = 80 kN m at the column's top,
// and each column carries w L / 2 = 40 kN in compression.
TEST(FrameMemberView, ThreeHingedPortalHasNoMomentAtItsHinge) {
  const SolvedModel s = SolvedExample("three-hinged-portal");
  const ModelFigureOptions o = Options(s.model);
  const MemberView beam = DescribeFrameMember(s.model, s.results.cases[0], 2, o);
  EXPECT_EQ(Quantity(beam, MemberQuantityId::Moment).atJ, 0.0);
  EXPECT_EQ(Quantity(beam, MemberQuantityId::Moment).texts[1], "0");
  const MemberView column = DescribeFrameMember(s.model, s.results.cases[0], 1, o);
  EXPECT_NEAR(std::abs(Quantity(column, MemberQuantityId::Moment).atJ), 80.0, 1e-9);
  EXPECT_NEAR(Quantity(column, MemberQuantityId::Axial).atI, 40.0, 1e-9);
  EXPECT_NEAR(Quantity(column, MemberQuantityId::Axial).atJ, 40.0, 1e-9);
  // In tf: the forces divided by 9.80665, the positions as they were.
  const MemberView tf = DescribeFrameMember(s.model, s.results.cases[0], 1,
                                            {Language::Japanese, DisplayUnitsOf(s.model.units, ForceUnit::TonneForce)});
  EXPECT_NEAR(Quantity(tf, MemberQuantityId::Axial).atI, 40.0 / 9.80665, 1e-9);
  EXPECT_EQ(Quantity(tf, MemberQuantityId::Moment).name.find("tf·m") != std::string::npos, true);
}

// Under the portal's envelope of D+L and D+W: along each member the largest
// and smallest of the two combinations, their extremes the envelope's.
TEST(FrameMemberView, EnvelopeMemberBoundsItsCombinations) {
  const SolvedModel s = SolvedExample("portal-cases-combinations-envelope");
  const ModelFigureOptions o = Options(s.model);
  for (int m = 1; m <= 3; ++m) {
    const MemberView view = DescribeEnvelopeMember(s.model, s.results.envelopes[0], m, o);
    ASSERT_EQ(view.quantities.size(), 6u);
    EXPECT_EQ(view.quantities[0].name, "Bending moment, largest of the combinations (kN·m)");
    const std::array<double, 3> bounds[2] = {
        {s.results.envelopes[0].memberExtremes[m - 1][2].max, s.results.envelopes[0].memberExtremes[m - 1][1].max,
         s.results.envelopes[0].memberExtremes[m - 1][0].max},
        {s.results.envelopes[0].memberExtremes[m - 1][2].min, s.results.envelopes[0].memberExtremes[m - 1][1].min,
         s.results.envelopes[0].memberExtremes[m - 1][0].min}};
    for (int k = 0; k < 3; ++k) {
      const MemberQuantity& largest = view.quantities[2 * k];
      const MemberQuantity& smallest = view.quantities[2 * k + 1];
      EXPECT_NEAR(largest.extreme.max, bounds[0][k], 1e-9) << m << " " << largest.name;
      EXPECT_NEAR(smallest.extreme.min, bounds[1][k], 1e-9) << m << " " << smallest.name;
      // At end i the combinations' own values lie between the two.
      for (const FrameResult& c : s.results.combinations) {
        const SectionValues at = SectionValuesAt(c.memberDiagrams[m - 1], 0.0);
        const double value = k == 0 ? at.M : k == 1 ? at.V : at.N;
        EXPECT_LE(value, largest.atI + 1e-9) << m << " " << largest.name;
        EXPECT_GE(value, smallest.atI - 1e-9) << m << " " << smallest.name;
      }
    }
  }
}

TEST(FrameMemberView, NumbersSwitchNumbersEveryModelFigure) {
  const SolvedModel s = SolvedExample("portal-cases-combinations-envelope");
  auto count = [](const Figure& f, LabelKind kind) {
    int n = 0;
    for (const FigureLabel& l : f.labels) n += l.kind == kind && l.shown;
    return n;
  };
  const FrameModel& model = s.model;
  const FrameResults& r = s.results;
  const struct {
    const char* name;
    Figure (*describe)(const FrameModel&, const FrameResults&, const ModelFigureOptions&);
    int nodesWithout;  // node number labels without the switch
  } figures[] = {
      {"loads", [](const FrameModel& m, const FrameResults&, const ModelFigureOptions& o) { return DescribeCaseLoads(m, 0, o); }, 0},
      {"moment", [](const FrameModel& m, const FrameResults& x, const ModelFigureOptions& o) {
         return DescribeResultDiagram(m, x.cases[0], DiagramId::Moment, o); }, 0},
      {"deformed", [](const FrameModel& m, const FrameResults& x, const ModelFigureOptions& o) {
         return DescribeResultDiagram(m, x.combinations[1], DiagramId::Deformed, o); }, 4},
      {"reactions", [](const FrameModel& m, const FrameResults& x, const ModelFigureOptions& o) {
         return DescribeResultReactions(m, x.cases[2], o); }, 0},
      {"envelope", [](const FrameModel& m, const FrameResults& x, const ModelFigureOptions& o) {
         return DescribeEnvelopeDiagram(m, x.envelopes[0], DiagramId::Shear, o); }, 0},
  };
  ModelFigureOptions numbered = Options(model);
  numbered.numbers = true;
  for (const auto& f : figures) {
    const Figure plain = f.describe(model, r, Options(model));
    const Figure with = f.describe(model, r, numbered);
    EXPECT_EQ(count(plain, LabelKind::MemberNumber), 0) << f.name;
    EXPECT_EQ(count(plain, LabelKind::NodeNumber), f.nodesWithout) << f.name;
    EXPECT_EQ(count(with, LabelKind::MemberNumber), 3) << f.name;
    EXPECT_EQ(count(with, LabelKind::NodeNumber), 4) << f.name;
    // The values a reader came for keep their place.
    for (const FigureLabel& before : plain.labels) {
      if (before.priority != MustPriority || !before.shown) continue;
      bool kept = false;
      for (const FigureLabel& l : with.labels) kept = kept || (l.text == before.text && l.shown);
      EXPECT_TRUE(kept) << f.name << " " << before.text;
    }
  }
}

// Two storeys of one bay; the second storey's right column drifts most,
// a beam and a leaning member count for nothing, and the storeys come out
// from the lowest whatever order the members are in.
TEST(FrameMemberView, StoreyDriftsOnAnyFrame) {
  StoreyFrame frame;
  //            -   1    2    3    4    5     6
  frame.x = {0.0, 0.0, 6.0, 0.0, 6.0, 0.0, 6.0};
  frame.y = {0.0, 0.0, 0.0, 4.0, 4.0, 7.0, 7.0};
  frame.u = {0.0, 0.0, 0.0, 0.004, 0.005, 0.010, 0.014};
  frame.members = {{3, 5}, {4, 6}, {5, 6}, {1, 3}, {2, 4}, {1, 4}};
  const std::vector<StoreyDrift> drifts = FindStoreyDrifts(frame);
  ASSERT_EQ(drifts.size(), 2u);
  EXPECT_EQ(drifts[0].bottom, 0.0);
  EXPECT_EQ(drifts[0].top, 4.0);
  EXPECT_EQ(drifts[0].member, 5);
  EXPECT_DOUBLE_EQ(drifts[0].angle, 0.005 / 4.0);
  EXPECT_EQ(drifts[1].member, 2);
  EXPECT_DOUBLE_EQ(drifts[1].angle, (0.014 - 0.005) / 3.0);
  EXPECT_EQ(DriftAngleText(drifts[1].angle), "1/333");
}

}  // namespace
}  // namespace planeframe
