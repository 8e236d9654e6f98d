// One member on its own (the workbench's member view) against the member
// table of the example's output.dat and against beam theory; the numbers
// that the workbench's switch puts on every figure; the drift angle's text.
#include "report/member_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "report/diagrams.h"
#include "report/frame_figures.h"
#include "report/serviceability.h"
#include "report_page_models.h"

namespace planeframe {
namespace {

using report_test::PortalFrame;
using report_test::Solved;

// The rows of the member table of an output.dat: number, N1, N2, S1, S2,
// M1, M2 as written.
std::vector<std::vector<std::string>> MemberTable(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::vector<std::string>> rows;
  const auto head = text.find("N1(tf)");
  if (head == std::string::npos) return rows;
  std::istringstream lines(text.substr(text.find('\n', head) + 1));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line);
    std::vector<std::string> row;
    for (std::string cell; cells >> cell;) row.push_back(cell);
    if (row.size() == 7) rows.push_back(row);
  }
  return rows;
}

TEST(MemberView, EndValuesAreTheMemberTableOfTheResultsFile) {
  const auto s = Solved(PortalFrame);
  const auto table = MemberTable(std::string(PLANEFRAME_TEST_DATA) + "/../examples/portal-frame/output.dat");
  ASSERT_EQ(table.size(), 3u);
  for (const auto& row : table) {
    const int m = std::stoi(row[0]);
    const MemberView view = DescribeMember(*s, m, {});
    ASSERT_EQ(view.quantities.size(), 4u);
    // M, V, N at end i and end j against M1 M2, S1 S2, N1 N2.
    const struct {
      MemberQuantityId id;
      int atI, atJ;
    } columns[] = {{MemberQuantityId::Moment, 5, 6}, {MemberQuantityId::Shear, 3, 4}, {MemberQuantityId::Axial, 1, 2}};
    for (const auto& c : columns) {
      const MemberQuantity& q = view.quantities[static_cast<std::size_t>(c.id)];
      EXPECT_EQ(q.id, c.id);
      EXPECT_EQ(q.texts[0], row[c.atI]) << "member " << m << " " << q.name;
      EXPECT_EQ(q.texts[1], row[c.atJ]) << "member " << m << " " << q.name;
      // The extremes hold the ends between them.
      EXPECT_GE(q.extreme.max, std::max(q.atI, q.atJ));
      EXPECT_LE(q.extreme.min, std::min(q.atI, q.atJ));
    }
    EXPECT_EQ(view.nodeI, s->MemberNodes(1, m));
    EXPECT_EQ(view.nodeJ, s->MemberNodes(2, m));
  }
  // In kN the same values times the factor, to the same decimals.
  DrawingOptions kn;
  kn.units = ForceUnit::Kilonewton;
  const MemberView beam = DescribeMember(*s, 2, kn);
  EXPECT_NEAR(beam.quantities[0].atJ, ForceFactor(ForceUnit::Kilonewton) * DescribeMember(*s, 2, {}).quantities[0].atJ,
              1e-12);
  EXPECT_NE(beam.quantities[0].name.find("kN"), std::string::npos);
}

TEST(MemberView, SimpleBeamPeaksWhereBeamTheoryPutsThem) {
  // Span 4, pinned and on a roller, w = -1 (down), EI = 100.
  const auto s = Solved([](ModelStore& m) {
    frames::AddNode(m, 0.0, 0.0, 1, 1, 0);
    frames::AddNode(m, 4.0, 0.0, 0, 1, 0);
    frames::AddMemberLoad(m, frames::AddMember(m, 1, 2, 1000.0, 100.0), -1.0);
  });
  const MemberView view = DescribeMember(*s, 1, {});
  EXPECT_EQ(view.title, "Member 1: from node 1 to node 2, L = 4 m");
  const MemberQuantity& M = view.quantities[0];
  EXPECT_NEAR(M.extreme.max, 2.0, 1e-9);  // wL²/8, sagging: the lower side in tension
  EXPECT_NEAR(M.extreme.xMax, 2.0, 1e-9);
  EXPECT_EQ(M.texts[2], "2.00");
  EXPECT_EQ(M.texts[3], "2.00");
  const MemberQuantity& V = view.quantities[1];
  EXPECT_NEAR(V.atI, -V.atJ, 1e-12);
  EXPECT_NEAR(std::abs(V.atI), 2.0, 1e-9);
  const MemberQuantity& D = view.quantities[3];
  EXPECT_EQ(D.id, MemberQuantityId::Deflection);
  // 5wL⁴/(384 EI) = 33.333 mm, down: negative across an axis read left to right.
  EXPECT_NEAR(D.extreme.min, -1000.0 * 5.0 * 256.0 / (384.0 * 100.0), 1e-6);
  EXPECT_NEAR(D.extreme.xMin, 2.0, 1e-12);
  EXPECT_EQ(D.texts[4], "-33.333");
  EXPECT_EQ(D.texts[0], "0.000");
  EXPECT_EQ(D.texts[1], "0.000");
  // The interior extremes are written on their figures with where they lie.
  auto written = [](const Figure& f, const std::string& text) {
    for (const FigureLabel& l : f.labels) {
      if (l.shown && l.text == text) return true;
    }
    return false;
  };
  EXPECT_TRUE(written(M.figure, "2.00 (x = 2.00 m)"));
  EXPECT_TRUE(written(D.figure, "-33.333 (x = 2.00 m)"));
  // Japanese words, the same numbers.
  DrawingOptions ja;
  ja.language = Language::Japanese;
  const MemberView japanese = DescribeMember(*s, 1, ja);
  EXPECT_EQ(japanese.title, "部材1：節点1から節点2、L = 4 m");
  EXPECT_EQ(japanese.quantities[0].texts, M.texts);
  EXPECT_TRUE(written(japanese.quantities[0].figure, "2.00（x = 2.00 m）"));
}

// The numbers the workbench's switch asks for, figure by figure: every node
// and member numbered on a frame with room, none without the switch beyond
// what the report shows.
TEST(MemberView, NumbersSwitchNumbersEveryFigure) {
  const auto s = Solved(PortalFrame);
  auto count = [](const Figure& f, LabelKind kind) {
    int n = 0;
    for (const FigureLabel& l : f.labels) n += l.kind == kind && l.shown;
    return n;
  };
  DrawingOptions numbered;
  numbered.numbers = true;
  const struct {
    const char* name;
    Figure (*describe)(const ModelStore&, const DrawingOptions&);
    int nodesWithout;  // node number labels without the switch
  } figures[] = {
      {"moment", [](const ModelStore& m, const DrawingOptions& o) { return DescribeDiagram(m, DiagramId::Moment, o); }, 0},
      {"shear", [](const ModelStore& m, const DrawingOptions& o) { return DescribeDiagram(m, DiagramId::Shear, o); }, 0},
      {"axial", [](const ModelStore& m, const DrawingOptions& o) { return DescribeDiagram(m, DiagramId::Axial, o); }, 0},
      {"deformed", [](const ModelStore& m, const DrawingOptions& o) { return DescribeDiagram(m, DiagramId::Deformed, o); }, 4},
      {"reactions", DescribeReactions, 0},
  };
  for (const auto& f : figures) {
    const Figure plain = f.describe(*s, {});
    const Figure with = f.describe(*s, numbered);
    EXPECT_EQ(count(plain, LabelKind::MemberNumber), 0) << f.name;
    EXPECT_EQ(count(plain, LabelKind::NodeNumber), f.nodesWithout) << f.name;
    EXPECT_EQ(count(with, LabelKind::MemberNumber), 3) << f.name;
    // The reactions' nodes are numbered in their circles already.
    EXPECT_EQ(count(with, LabelKind::NodeNumber), std::string(f.name) == "reactions" ? 0 : 4) << f.name;
    // The values a reader came for keep their place.
    for (std::size_t k = 0; k < plain.labels.size(); ++k) {
      if (plain.labels[k].priority == MustPriority && plain.labels[k].shown) {
        bool kept = false;
        for (const FigureLabel& l : with.labels) kept = kept || (l.text == plain.labels[k].text && l.shown);
        EXPECT_TRUE(kept) << f.name << " " << plain.labels[k].text;
      }
    }
  }
}

TEST(MemberView, DriftAngleTextAsTheSummaryWritesIt) {
  const struct {
    double angle;
    const char* text;
  } cases[] = {{0.0, "0"}, {1.0 / 350.0, "1/350"}, {0.0021, "1/476"}, {-1.0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(DriftAngleText(c.angle), c.text) << c.angle;
}

}  // namespace
}  // namespace planeframe
