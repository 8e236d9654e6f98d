// The figures as descriptions: what each diagram draws and writes, the
// placement of labels, and the one writer that turns a figure into SVG.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "report/diagrams.h"
#include "report/label_placement.h"
#include "report/svg_writer.h"
#include "report_page_models.h"

namespace planeframe {
namespace {

using report_test::Count;
using report_test::PortalFrame;
using report_test::Solved;

const FigureLabel* FindLabel(const Figure& f, LabelKind kind, int member) {
  for (const FigureLabel& l : f.labels) {
    if (l.kind == kind && l.member == member) return &l;
  }
  return nullptr;
}

std::vector<const Shape*> ShapesOf(const Figure& f, int member) {
  std::vector<const Shape*> shapes;
  for (const Shape& s : f.shapes) {
    if (s.member == member) shapes.push_back(&s);
  }
  return shapes;
}

bool SameShapes(const std::vector<const Shape*>& a, const std::vector<const Shape*>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k]->kind != b[k]->kind || a[k]->style != b[k]->style ||
        a[k]->points.size() != b[k]->points.size()) {
      return false;
    }
    for (std::size_t p = 0; p < a[k]->points.size(); ++p) {
      if (a[k]->points[p].x != b[k]->points[p].x || a[k]->points[p].y != b[k]->points[p].y) return false;
    }
  }
  return true;
}

TEST(FigureDiagram, InteriorExtremeOfALoadedMemberIsWrittenWithItsPosition) {
  const auto s = Solved([](ModelStore& m) {  // simple beam, span 4, w = -1
    frames::AddNode(m, 0.0, 0.0, 1, 1, 0);
    frames::AddNode(m, 4.0, 0.0, 0, 1, 0);
    frames::AddMemberLoad(m, frames::AddMember(m, 1, 2, 1000.0, 100.0), -1.0);
  });
  const Figure f = DescribeDiagram(*s, DiagramId::Moment, {});
  const FigureLabel* extreme = FindLabel(f, LabelKind::InteriorExtreme, 1);
  ASSERT_NE(extreme, nullptr);
  EXPECT_TRUE(extreme->shown);
  EXPECT_NE(extreme->text.find("2.00"), std::string::npos) << extreme->text;  // wL^2/8
  EXPECT_NE(extreme->text.find("x = 2.00"), std::string::npos) << extreme->text;  // at L/2
  int marks = 0;
  for (const Shape* shape : ShapesOf(f, 1)) marks += shape->style == "extreme" ? 1 : 0;
  EXPECT_EQ(marks, 1);
  // A sagging span between hogging ends: its extreme is smaller than the
  // larger end moment and is written all the same, from the beam's left
  // node whichever way the beam was typed.
  for (bool reversed : {false, true}) {
    auto portal = Solved(PortalFrame);
    if (reversed) std::swap(portal->MemberNodes(1, 2), portal->MemberNodes(2, 2));
    frames::NumberAndAssemble(*portal);
    ASSERT_EQ(AnalyseModel(*portal, frames::Workspace(), {}).failedPosition, 0);
    const Figure p = DescribeDiagram(*portal, DiagramId::Moment, {});
    const FigureLabel* sag = FindLabel(p, LabelKind::InteriorExtreme, 2);
    ASSERT_NE(sag, nullptr) << reversed;
    EXPECT_TRUE(sag->shown);
    EXPECT_EQ(sag->text, "4.17 (x = 2.61 m)") << reversed;
  }
}

// A member whose end forces the results file cannot print is marked in
// their words and left out of the diagram's scale: the other members are
// drawn exactly as before.
TEST(FigureDiagram, UnprintableValuesAreMarkedAndLeftOutOfTheScale) {
  const auto s = Solved(PortalFrame);
  const Figure before = DescribeDiagram(*s, DiagramId::Moment, {});
  struct Case {
    double value;
    const char* mark;
  } cases[] = {
      {1.0e9, "*********"},
      {-std::numeric_limits<double>::infinity(), "Infinity"},  // M1 = -F3
      {std::nan(""), "NaN"},
  };
  for (const Case& c : cases) {
    auto wild = Solved(PortalFrame);
    wild->MemberEndForces(3, 1) = c.value;  // M1 of the left column
    const Figure f = DescribeDiagram(*wild, DiagramId::Moment, {});
    const FigureLabel* mark = FindLabel(f, LabelKind::Mark, 1);
    ASSERT_NE(mark, nullptr) << c.mark;
    EXPECT_EQ(mark->text, c.mark);
    EXPECT_TRUE(mark->shown);
    for (const Shape* shape : ShapesOf(f, 1)) EXPECT_EQ(shape->style, "axis") << c.mark;
    for (int m = 2; m <= 3; ++m) EXPECT_TRUE(SameShapes(ShapesOf(f, m), ShapesOf(before, m))) << c.mark << m;
    const std::string svg = WriteSvg(f);
    EXPECT_EQ(Count(svg, "nan\""), 0);
    EXPECT_EQ(Count(svg, "inf\""), 0);
  }
}

TEST(FigureDiagram, DisplacementsThatCannotBeDrawnAreMarked) {
  auto s = Solved(PortalFrame);
  s->Displacements(4) = std::nan("");  // u of node 2
  const Figure f = DescribeDiagram(*s, DiagramId::Deformed, {});
  for (int m = 1; m <= 3; ++m) {
    int curves = 0;
    for (const Shape* shape : ShapesOf(f, m)) curves += shape->style == "deformed" ? 1 : 0;
    const FigureLabel* mark = FindLabel(f, LabelKind::Mark, m);
    if (m == 3) {
      EXPECT_EQ(curves, 1);
      EXPECT_EQ(mark, nullptr);
    } else {
      EXPECT_EQ(curves, 0) << m;
      ASSERT_NE(mark, nullptr) << m;
      EXPECT_EQ(mark->text, "NaN");
    }
  }
}

FigureLabel At(Point target, const char* text, int priority, LabelKind kind = LabelKind::EndValue) {
  FigureLabel l;
  l.text = text;
  l.kind = kind;
  l.anchor = l.target = target;
  l.away = {0.0, -1.0};
  l.priority = priority;
  return l;
}

TEST(LabelPlacement, LabelsNeverOverlapAndThoseLeftOutAreCounted) {
  Figure f;
  f.width = 200.0;
  f.height = 80.0;
  // Many labels wanting one place: the Must ones all shown, the others
  // shown while there is room near their place and counted when not.
  for (int k = 0; k < 12; ++k) f.labels.push_back(At({100.0, 40.0}, "1.50", k < 3 ? MustPriority : 1));
  PlaceLabels(f);
  int shown = 0;
  for (std::size_t a = 0; a < f.labels.size(); ++a) {
    if (!f.labels[a].shown) continue;
    ++shown;
    for (std::size_t b = a + 1; b < f.labels.size(); ++b) {
      if (f.labels[b].shown) {
        EXPECT_FALSE(LabelsOverlap(f.labels[a], f.labels[b])) << a << " " << b;
      }
    }
    EXPECT_GE(f.labels[a].at.x - f.labels[a].width / 2.0, 0.0);
    EXPECT_LE(f.labels[a].at.x + f.labels[a].width / 2.0, f.width);
  }
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(f.labels[k].shown);
  EXPECT_GT(shown, 3);
  EXPECT_EQ(f.valuesInTablesOnly, 12 - shown);
  // The first keeps its own place, above its target, without a leader;
  // the ones moved further off are joined to it.
  EXPECT_FALSE(f.labels[0].leader);
  EXPECT_LT(f.labels[0].at.y, 40.0);
  EXPECT_NEAR(f.labels[0].at.x, 100.0, 1e-9);
}

TEST(LabelPlacement, KeepsOffBarriersAndKeepOuts) {
  Figure f;
  f.width = 300.0;
  f.height = 200.0;
  f.barriers.push_back({{0.0, 100.0}, {300.0, 100.0}});  // a beam
  f.keepOuts.push_back({140.0, 60.0, 160.0, 99.0});      // a box above it
  FigureLabel l = At({150.0, 100.0}, "8.50", 1);
  l.gap = 3.0;
  f.labels.push_back(l);
  PlaceLabels(f);
  const FigureLabel& placed = f.labels[0];
  ASSERT_TRUE(placed.shown);
  EXPECT_LE(placed.at.y + placed.height / 2.0, 100.0);  // still above the beam
  const bool clear = placed.at.x + placed.width / 2.0 <= 140.0 ||
                     placed.at.x - placed.width / 2.0 >= 160.0 || placed.at.y + placed.height / 2.0 <= 60.0;
  EXPECT_TRUE(clear) << placed.at.x << " " << placed.at.y;
}

TEST(SvgWriter, DrawsLabelsAfterEveryShapeAndEachMemberInOneGroup) {
  Figure f;
  f.width = 100.0;
  f.height = 50.0;
  f.title = "M & <N>";
  f.groupStyle = "member-diagram";
  f.shapes.push_back({ShapeKind::Line, {{0, 0}, {10, 0}}, "axis", 1});
  f.shapes.push_back({ShapeKind::Area, {{0, 0}, {10, 0}, {5, 5}}, "positive", 1});
  f.shapes.push_back({ShapeKind::Line, {{10, 0}, {20, 0}}, "axis", 2});
  FigureLabel l = At({5.0, 5.0}, "<1.00>", 1);
  l.shown = true;
  l.at = {5.0, 20.0};
  l.width = 30.0;
  l.height = 14.0;
  l.leader = true;
  f.labels.push_back(l);
  const std::string svg = WriteSvg(f);
  EXPECT_EQ(Count(svg, "data-member=\"1\""), 1);
  EXPECT_EQ(Count(svg, "data-member=\"2\""), 1);
  EXPECT_NE(svg.find("aria-label=\"M &amp; &lt;N&gt;\""), std::string::npos);
  EXPECT_NE(svg.find(">&lt;1.00&gt;</text>"), std::string::npos);
  EXPECT_GT(svg.find("<text"), svg.rfind("<polygon"));
  EXPECT_EQ(Count(svg, "class=\"leader\""), 1);
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// Coordinates are written from the exact binary value, rounded to a tenth
// with ties to even, as printf's "%.1f" writes them; no zero has a sign and
// no whole number a ".0".
std::string CoordinateByPrintf(double value) {
  if (!std::isfinite(value)) value = 0.0;
  value = std::clamp(value, -1.0e6, 1.0e6);
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
  std::string digits(text, result.ptr);
  if (digits == "-0.0") digits = "0.0";
  if (digits.ends_with(".0")) digits.resize(digits.size() - 2);
  return digits;
}

// Two members whose fills differ in style: the second member's fill comes
// first after the first member's outline, yet is drawn under every outline.
// Areas are all turned one way, points that round onto the one before are
// dropped, and no member has a group.
TEST(SvgWriter, ByLayersOnePathPerStyleInTheMembersOrder) {
  Figure f;
  f.width = 30.0;
  f.height = 10.0;
  f.groupStyle = "member-diagram";
  f.shapes.push_back({ShapeKind::Line, {{0, 0}, {10, 0}}, "axis", 1});
  f.shapes.push_back({ShapeKind::Area, {{0, 0}, {10, 0}, {10, -2}, {0, -2}}, "compression", 1});
  f.shapes.push_back({ShapeKind::Line, {{0, -2}, {10, -2}}, "outline", 1});
  f.shapes.push_back({ShapeKind::Line, {{10, 0}, {20, 0.04}}, "axis", 2});
  f.shapes.push_back({ShapeKind::Area, {{10, 0}, {10, 3}, {20, 3}, {20, 0.04}}, "tension", 2});
  f.shapes.push_back({ShapeKind::Line, {{10, 3}, {10.02, 3}, {20, 3}}, "outline", 2});
  f.shapes.push_back({ShapeKind::Circle, {{10, -0.5}}, "joint", 0, 2.5});
  f.layered = true;
  const std::string svg = WriteSvg(f);
  const std::string shapes = svg.substr(svg.find('\n') + 1, svg.find("<g class=\"labels\">") - svg.find('\n') - 1);
  EXPECT_EQ(shapes,
            "<path d=\"M0 0l10 0M10 0l10 0\" fill=\"none\" class=\"axis\"/>\n"
            "<path d=\"M0-2l10 0 0 2-10 0z\" class=\"compression\"/>\n"
            "<path d=\"M20 0l0 3-10 0 0-3z\" class=\"tension\"/>\n"
            "<path d=\"M0-2l10 0M10 3l10 0\" fill=\"none\" class=\"outline\"/>\n"
            "<path d=\"M7.5-.5a2.5 2.5 0 1 0 5 0a2.5 2.5 0 1 0-5 0\" class=\"joint\"/>\n");
  EXPECT_EQ(Count(svg, "data-member"), 0);
}

// A point that the next step continues straight on from, in its own
// direction, is not written: the same line with fewer steps. A point where
// the line turns, or turns back on itself, is kept.
TEST(SvgWriter, ByLayersAStraightRunIsOneStep) {
  struct Case {
    std::vector<Point> points;
    const char* d;
  } cases[] = {
      {{{0, 0}, {2, 0}, {5, 0}, {10, 0}}, "M0 0l10 0"},
      {{{0, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}}, "M0 0l2 2 0 2"},
      {{{0, 0}, {5, 0}, {2, 0}}, "M0 0l5 0-3 0"},
      {{{0, 0}, {0.3, 0.1}, {0.6, 0.2}, {0.9, 0.36}}, "M0 0l.6 .2 .3 .2"},
      {{{0, 0}, {0.3, 0.1}, {0.6, 0.2}, {0.9, 0.31}}, "M0 0l.9 .3"},  // straight in the tenths written
  };
  for (const Case& c : cases) {
    Figure f;
    f.width = f.height = 20.0;
    f.layered = true;
    f.shapes.push_back({ShapeKind::Line, c.points, "outline", 1});
    const std::string svg = WriteSvg(f);
    EXPECT_NE(svg.find(std::string("<path d=\"") + c.d + "\""), std::string::npos) << c.d << "\n" << svg;
  }
}

TEST(SvgWriter, CoordinatesAreTheCorrectlyRoundedTenths) {
  std::vector<double> values = {0.0, -0.0, 0.05, -0.05, 0.25, 0.75, -0.25, 1.25, 2.35, 999999.95,
                                1.0e6, -1.0e6, 1.5e6, -7.0e9, 1.0e-300, 4.9e-324, -4.9e-324,
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(7);
  for (int k = 0; k < 200000; ++k) {
    // A tie: an odd number of quarters.
    values.push_back((2.0 * std::uniform_int_distribution<int>(-2000000, 2000000)(random) + 1.0) / 4.0);
    const double scale = std::ldexp(1.0, std::uniform_int_distribution<int>(-60, 20)(random));
    values.push_back(std::uniform_real_distribution<double>(-1.0, 1.0)(random) * scale);
    values.push_back(std::nextafter(std::round(values.back() * 20.0) / 20.0, 2.0e6));
  }
  for (double v : values) {
    std::string written;
    AppendCoordinate(written, v);
    ASSERT_EQ(written, CoordinateByPrintf(v)) << std::hexfloat << v;
  }
}

TEST(DeformedShape, MagnificationIsARoundNumber) {
  struct Case {
    double largest;
    double size;
    double factor;
  } cases[] = {
      {0.002348, 6.0, 200.0},  // 255.5 rounds down to 200
      {0.001, 6.0, 500.0},     // 600
      {0.01, 10.0, 100.0},     // exactly 100
      {0.3, 10.0, 2.0},        // 3.33
      {5.0, 10.0, 0.2},        // a displacement larger than the frame: shrunk
      {0.0, 10.0, 0.0},        // nothing to draw
      {0.01, 0.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundMagnification(c.largest, c.size), c.factor) << c.largest;
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// A value that prints as 0.00 is zero on the figures and in the summary:
// no sign letter or style, no fill, and it governs nothing; in kN the same
// force may print and govern.
TEST(FigureDiagram, ValuesThatPrintAsZeroHaveNoSignAndGovernNothing) {
  auto s = Solved(PortalFrame);
  // N1 = F(1), N2 = -F(4); S1 = F(2), S2 = -F(5).
  for (int m : {1, 3}) {  // columns in compression
    s->MemberEndForces(1, m) = 3.0;
    s->MemberEndForces(4, m) = -3.0;
  }
  auto beamAxialForce = [&](double n) {
    s->MemberEndForces(1, 2) = n;
    s->MemberEndForces(4, 2) = -n;
  };
  beamAxialForce(-5.0e-5);
  const Figure f = DescribeDiagram(*s, DiagramId::Axial, {});
  const FigureLabel* beam = FindLabel(f, LabelKind::EndValue, 2);
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->text, "0.00");
  EXPECT_EQ(beam->style, "value");
  EXPECT_EQ(beam->priority, 2);  // not governing
  for (const Shape* shape : ShapesOf(f, 2)) EXPECT_EQ(shape->style, "axis");
  EXPECT_EQ(FindGoverningValues(*s, 1.0).tension.member, 0);
  EXPECT_EQ(Count(report_test::Page(*s), "<tr><td>largest tension N</td><td>none</td>"), 1);
  beamAxialForce(-0.004);  // -0.00 tf, -0.04 kN
  EXPECT_EQ(FindGoverningValues(*s, 1.0).tension.member, 0);
  EXPECT_EQ(FindGoverningValues(*s, KilonewtonsPerTonneForce).tension.member, 2);
}

}  // namespace
}  // namespace planeframe

#include "report/frame_figures.h"
#include "report/serviceability.h"
#include "shaped_frames.h"

namespace planeframe {
namespace {

// The structure's bays and storeys as dimension chains; a chain too dense
// for its texts gives its overall length.
TEST(FigureStructure, BaysAndStoreysAreDimensioned) {
  struct Case {
    const char* shape;
    std::vector<std::string> texts;
  } cases[] = {
      {"two bays, two storeys", {"6 m", "6 m", "4 m", "3.5 m"}},
      {"gable", {"8 m", "8 m", "5 m", "2 m"}},
      {"tied arch of 100 nodes", {"36 m", "7.2 m"}},
      {"continuous beam", {"20 m"}},  // twelve members of 1.5 or 2 m, too short for their texts
  };
  for (const Case& c : cases) {
    const auto& shapes = shaped::Shapes();
    const auto& shape = *std::find_if(shapes.begin(), shapes.end(), [&](const shaped::FrameShape& f) {
      return std::string(f.name) == c.shape;
    });
    const auto s = shaped::Solve(shape, shaped::NoneReversed);
    const Figure f = DescribeStructure(*s, {}, {});
    std::vector<std::string> texts;
    for (const FigureLabel& l : f.labels) {
      if (l.kind == LabelKind::Dimension) texts.push_back(l.text);
    }
    EXPECT_EQ(texts, c.texts) << c.shape;
  }
}

// A beam's deflection against its span from the line through its ends, a
// cantilever's from the tangent at its root, typed either way; the storey
// drift of each storey's columns.
TEST(Serviceability, BeamDeflectionsAndStoreyDrifts) {
  struct Case {
    const char* name;
    int fixTip;          // the free or roller end's restraints: 0 free (a cantilever), 1 roller
    bool reversed;
    double deflection;   // m
  } cases[] = {
      {"simple beam", 1, false, 5.0 * 256.0 / (384.0 * 100.0)},  // 5 w L^4 / 384 EI
      {"simple beam typed j -> i", 1, true, 5.0 * 256.0 / (384.0 * 100.0)},
      {"cantilever", 0, false, 256.0 / (8.0 * 100.0)},  // w L^4 / 8 EI
      {"cantilever typed j -> i", 0, true, 256.0 / (8.0 * 100.0)},
  };
  for (const Case& c : cases) {
    auto s = std::make_unique<ModelStore>();
    frames::AddNode(*s, 0.0, 0.0, 1, 1, c.fixTip == 0 ? 1 : 0);
    frames::AddNode(*s, 4.0, 0.0, 0, c.fixTip, 0);
    frames::AddMemberLoad(*s, c.reversed ? frames::AddMember(*s, 2, 1, 1.0e6, 100.0) : frames::AddMember(*s, 1, 2, 1.0e6, 100.0), -1.0);
    frames::NumberAndAssemble(*s);
    ASSERT_EQ(AnalyseModel(*s, frames::Workspace(), {}).failedPosition, 0) << c.name;
    const BeamDeflection beam = FindLargestBeamDeflection(*s);
    EXPECT_EQ(beam.member, 1) << c.name;
    EXPECT_NEAR(beam.deflection, c.deflection, 1e-6 * c.deflection) << c.name;
    EXPECT_EQ(beam.cantilever, c.fixTip == 0) << c.name;
    EXPECT_TRUE(FindStoreyDrifts(*s).empty()) << c.name;
  }
  const auto frame = Solved(PortalFrame);
  const std::vector<StoreyDrift> drifts = FindStoreyDrifts(*frame);
  ASSERT_EQ(drifts.size(), 1u);
  const double left = std::abs(frame->Displacements(4) - frame->Displacements(1)) / 4.0;
  const double right = std::abs(frame->Displacements(7) - frame->Displacements(10)) / 4.0;
  EXPECT_EQ(drifts[0].bottom, 0.0);
  EXPECT_EQ(drifts[0].top, 4.0);
  EXPECT_DOUBLE_EQ(drifts[0].angle, std::max(left, right));
  EXPECT_EQ(drifts[0].member, left >= right ? 1 : 3);
  const auto tall = shaped::Solve(shaped::Shapes()[4], shaped::NoneReversed);  // three bays, four storeys
  EXPECT_EQ(FindStoreyDrifts(*tall).size(), 4u);
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// Where a beam goes straight on through a joint, the value there is
// written once, and only where it is a peak of the diagram as drawn: the
// sagging moment at the middle of a fixed-fixed beam in two members.
TEST(FigureDiagram, AStraightJointWritesItsPeakOnce) {
  const auto s = Solved([](ModelStore& m) {
    frames::AddNode(m, 0.0, 0.0, 1, 1, 1);
    frames::AddNode(m, 2.0, 0.0, 0, 0, 0);
    frames::AddNode(m, 4.0, 0.0, 1, 1, 1);
    frames::AddMemberLoad(m, frames::AddMember(m, 1, 2, 1000.0, 100.0), -1.0);
    frames::AddMemberLoad(m, frames::AddMember(m, 3, 2, 1000.0, 100.0), -1.0);  // typed j -> i
  });
  std::vector<std::string> moments, shears;
  for (const FigureLabel& l : DescribeDiagram(*s, DiagramId::Moment, {}).labels) {
    if (l.kind == LabelKind::EndValue) moments.push_back(l.text);
  }
  for (const FigureLabel& l : DescribeDiagram(*s, DiagramId::Shear, {}).labels) {
    if (l.kind == LabelKind::EndValue) shears.push_back(l.text);
  }
  std::sort(moments.begin(), moments.end());
  EXPECT_EQ(moments, (std::vector<std::string>{"0.67", "1.33", "1.33"}));
  // V runs straight from 2.00 to -2.00: nothing to write at the middle.
  std::sort(shears.begin(), shears.end());
  EXPECT_EQ(shears, (std::vector<std::string>{"-2.00", "2.00"}));
}

}  // namespace
}  // namespace planeframe
