#include "report/frame_model_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "frame_analysis/analyse_frame.h"
#include "frame_generator.h"
#include "model_file/model_file.h"
#include "report/figure_view.h"
#include "report/label_placement.h"

namespace planeframe {
namespace {

FrameModel ReadModel(std::string_view text) {
  FrameModel model;
  ModelFileError error;
  EXPECT_TRUE(ReadModelFile(text, model, error)) << error.Message();
  return model;
}

// A beam on a pin (node 1), a vertical spring (node 2) and a roller on a
// plane inclined at 30 degrees (node 3), with a hinge at member 1's end j;
// its one case carries a point load, a trapezoidal load, a settlement, a
// temperature load and self-weight.
constexpr std::string_view Beam = R"({
  "format": "planeframe-model", "version": 1, "title": "symbols",
  "units": {"force": "kN", "length": "m"},
  "materials": [{"name": "steel", "E": 2.0e8, "alpha": 1.2e-5, "unitWeight": 77}],
  "sections": [{"name": "H", "A": 0.01, "I": 2.0e-4, "depth": 0.4}],
  "nodes": [
    {"x": 0, "y": 0, "support": {"u": "fixed", "v": "fixed"}},
    {"x": 4, "y": 0, "support": {"v": {"spring": 5000}}},
    {"x": 8, "y": 0, "support": {"angle": 30, "v": "fixed"}}
  ],
  "members": [
    {"i": 1, "j": 2, "section": "H", "material": "steel", "releases": {"j": "hinge"}},
    {"i": 2, "j": 3, "section": "H", "material": "steel"}
  ],
  "loadCases": [{"name": "D", "selfWeight": 1,
    "memberLoads": [
      {"member": 2, "type": "point", "at": 1, "direction": "globalY", "value": -10},
      {"member": 1, "type": "distributed", "direction": "localY", "from": 1, "to": 3, "wStart": -2, "wEnd": -4}],
    "temperatureLoads": [{"member": 2, "uniform": 20, "gradient": 10}],
    "settlements": [{"node": 3, "v": -0.01}]}]
})";

ModelFigureOptions Options(const FrameModel& model) { return {Language::English, DisplayUnitsOf(model.units, {})}; }

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The page points of the nodes: the centres of their circles, in order.
std::vector<Point> NodeCentres(const Figure& f) {
  std::vector<Point> centres;
  for (const Shape& s : f.shapes) {
    if (s.kind == ShapeKind::Circle && (s.style == "node" || s.style == "joint")) centres.push_back(s.points[0]);
  }
  return centres;
}

std::vector<const Shape*> ShapesWithStyle(const Figure& f, std::string_view style) {
  std::vector<const Shape*> shapes;
  for (const Shape& s : f.shapes) {
    if (s.style.find(style) != std::string::npos) shapes.push_back(&s);
  }
  return shapes;
}

void ExpectLabelsShownWithoutOverlap(const Figure& f) {
  for (std::size_t a = 0; a < f.labels.size(); ++a) {
    if (f.labels[a].priority == MustPriority) {
      EXPECT_TRUE(f.labels[a].shown) << f.labels[a].text;
    }
    for (std::size_t b = a + 1; b < f.labels.size() && f.labels[a].shown; ++b) {
      if (!f.labels[b].shown) continue;
      EXPECT_FALSE(LabelsOverlap(f.labels[a], f.labels[b])) << f.labels[a].text << " / " << f.labels[b].text;
    }
  }
}

TEST(FrameModelFigures, StructureDrawsTheHingeTheSpringAndTheInclinedRoller) {
  const FrameModel model = ReadModel(Beam);
  const Figure f = DescribeModelStructure(model, {}, Options(model));
  const std::vector<Point> nodes = NodeCentres(f);
  ASSERT_EQ(nodes.size(), 3u);

  // The hinge: an open circle on member 1 just inside its end j (node 2).
  const std::vector<const Shape*> hinges = ShapesWithStyle(f, "hinge");
  ASSERT_EQ(hinges.size(), 1u);
  EXPECT_EQ(hinges[0]->kind, ShapeKind::Circle);
  EXPECT_EQ(hinges[0]->member, 1);
  const Point hinge = hinges[0]->points[0];
  EXPECT_LT(Distance(hinge, nodes[1]), 20.0);
  EXPECT_LT(hinge.x, nodes[1].x);  // on member 1's side of node 2
  EXPECT_NEAR(hinge.y, nodes[1].y, 1e-9);

  // The spring: a zigzag that starts at node 2.
  const std::vector<const Shape*> springs = ShapesWithStyle(f, "spring");
  ASSERT_EQ(springs.size(), 1u);
  EXPECT_GE(springs[0]->points.size(), 6u);
  EXPECT_LT(Distance(springs[0]->points[0], nodes[1]), 12.0);

  // The roller at node 3: its triangle's base (and so its rolling surface)
  // lies along the inclined plane, 30 degrees counterclockwise.
  const std::vector<const Shape*> rollers = ShapesWithStyle(f, "roller");
  ASSERT_EQ(rollers.size(), 1u);
  const std::vector<Point>& corners = rollers[0]->points;
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_LT(Distance(corners[0], nodes[2]), 12.0);  // the apex at the node
  const double angle = std::atan2(-(corners[2].y - corners[1].y), corners[2].x - corners[1].x) * 180.0 / std::numbers::pi;
  EXPECT_NEAR(std::fmod(angle + 360.0, 180.0), 30.0, 1e-9);
  // The pin at node 1 stands on level ground.
  const std::vector<const Shape*> pins = ShapesWithStyle(f, "pin");
  ASSERT_EQ(pins.size(), 1u);
  EXPECT_NEAR(pins[0]->points[1].y, pins[0]->points[2].y, 1e-9);
  ExpectLabelsShownWithoutOverlap(f);
}

TEST(FrameModelFigures, CaseLoadsDrawPointAndTrapezoidalLoadsInPlaceAndToScale) {
  const FrameModel model = ReadModel(Beam);
  const Figure f = DescribeCaseLoads(model, 0, Options(model));
  const std::vector<Point> nodes = NodeCentres(f);
  ASSERT_EQ(nodes.size(), 3u);
  const double pagePerMetre = (nodes[1].x - nodes[0].x) / 4.0;

  // The point load: one arrow on member 2 pointing down, its head at
  // x = 1 m from node 2, labelled with its value.
  std::vector<const Shape*> onMember2;
  for (const Shape& s : f.shapes) {
    if (s.kind == ShapeKind::Arrow && s.style == "load" && s.member == 2) onMember2.push_back(&s);
  }
  ASSERT_EQ(onMember2.size(), 1u);
  const Point head = onMember2[0]->points[1];
  EXPECT_NEAR(head.x, nodes[1].x + 1.0 * pagePerMetre, 1e-9);
  EXPECT_NEAR(head.y, nodes[1].y - 2.0, 1e-9);  // ends just above the member
  EXPECT_GT(head.y, onMember2[0]->points[0].y);  // pointing down the page

  // The trapezoid on member 1 from 1 m to 3 m: its intensity at both ends,
  // and arrows whose lengths grow from 2 to 4.
  std::vector<double> ordinates;
  for (const FigureLabel& l : f.labels) {
    if (l.kind == LabelKind::Load && l.member == 1) ordinates.push_back(l.value);
  }
  EXPECT_EQ(ordinates, (std::vector<double>{-2.0, -4.0}));
  std::vector<const Shape*> arrows;
  for (const Shape& s : f.shapes) {
    if (s.kind == ShapeKind::Arrow && s.member == 1) arrows.push_back(&s);
  }
  ASSERT_GE(arrows.size(), 3u);
  auto length = [](const Shape* s) { return Distance(s->points[0], s->points[1]) + 2.0; };  // to the member
  EXPECT_NEAR(arrows.front()->points[1].x, nodes[0].x + 1.0 * pagePerMetre, 1e-9);
  EXPECT_NEAR(arrows.back()->points[1].x, nodes[0].x + 3.0 * pagePerMetre, 1e-9);
  EXPECT_NEAR(length(arrows.back()) / length(arrows.front()), 2.0, 1e-9);

  // The settlement of node 3 with its value, the temperature on member 2,
  // the self-weight as a note.
  EXPECT_EQ(ShapesWithStyle(f, "settlement").size(), 1u);
  int settlements = 0, temperatures = 0, selfWeights = 0;
  for (const FigureLabel& l : f.labels) {
    if (l.style == "settlement-text" && l.node == 3 && l.value == -0.01) ++settlements;
    if (l.style == "temperature-text" && l.member == 2 && l.text == "ΔT = 20 K, gradient 10 K") ++temperatures;
    if (l.kind == LabelKind::Note && l.text == "self-weight × 1") ++selfWeights;
  }
  EXPECT_EQ(settlements, 1);
  EXPECT_EQ(temperatures, 1);
  EXPECT_EQ(selfWeights, 1);
  ExpectLabelsShownWithoutOverlap(f);
}

// A propped cantilever (fixed at node 1, roller at node 2) of 6 m with a
// point load P = 12 at 2 m: M jumps in slope there and V jumps by P.
constexpr std::string_view Propped = R"({
  "format": "planeframe-model", "version": 1,
  "units": {"force": "kN", "length": "m"},
  "materials": [{"name": "m", "E": 2.0e8}],
  "sections": [{"name": "s", "A": 0.01, "I": 1.0e-4}],
  "nodes": [{"x": 0, "y": 0, "support": {"u": "fixed", "v": "fixed", "r": "fixed"}},
            {"x": 6, "y": 0, "support": {"v": "fixed"}}],
  "members": [{"i": 1, "j": 2, "section": "s", "material": "m"}],
  "loadCases": [{"name": "P", "memberLoads": [{"member": 1, "type": "point", "at": 2, "direction": "globalY", "value": -12}]}]
})";

TEST(FrameModelFigures, ShearDiagramStepsAtAPointLoad) {
  const FrameModel model = ReadModel(Propped);
  const FrameResults results = AnalyseFrame(model);
  ASSERT_FALSE(results.mechanism.found);
  const Figure f = DescribeResultDiagram(model, results.cases[0], DiagramId::Shear, Options(model));
  // The outline runs along the member and steps across it at x = 2 m: two
  // of its points at that place, P apart to the figure's scale.
  const std::vector<const Shape*> outlines = ShapesWithStyle(f, "outline");
  ASSERT_EQ(outlines.size(), 1u);
  const std::vector<Point>& curve = outlines[0]->points;
  const double left = curve.front().x, right = curve.back().x;
  const double at = left + (right - left) * 2.0 / 6.0;
  std::vector<double> heights;
  for (const Point& p : curve) {
    if (std::abs(p.x - at) < 1e-6) heights.push_back(p.y);
  }
  ASSERT_EQ(heights.size(), 2u);
  // V is S1 from node 1 to the load and S2 from there to node 2, drawn to
  // one scale off the member's axis, and written at both ends.
  const MemberEndRow& row = results.cases[0].memberEndForces[0];
  EXPECT_NEAR(std::abs(row.S1 - row.S2), 12.0, 1e-9);
  const double axis = NodeCentres(f).at(0).y;
  EXPECT_NEAR((heights[0] - axis) / (heights[1] - axis), row.S1 / row.S2, 1e-9);
  EXPECT_NEAR(curve.front().y, heights[0], 1e-9);
  EXPECT_NEAR(curve.back().y, heights[1], 1e-9);
  std::vector<double> ends;
  for (const FigureLabel& l : f.labels) {
    if (l.kind == LabelKind::EndValue) ends.push_back(l.value);
  }
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0], row.S1, 1e-9);
  EXPECT_NEAR(ends[1], row.S2, 1e-9);
  ExpectLabelsShownWithoutOverlap(f);
}

// Every figure of a model: its structure, each case's loads, each case's
// and combination's diagrams and reactions, each envelope's diagrams.
std::vector<Figure> AllModelFigures(const FrameModel& model) {
  const FrameResults results = AnalyseFrame(model);
  const ModelFigureOptions options = Options(model);
  std::vector<Figure> figures{DescribeModelStructure(model, MechanismMark(results.mechanism), options)};
  for (std::size_t c = 0; c < model.loadCases.size(); ++c) {
    figures.push_back(DescribeCaseLoads(model, static_cast<int>(c), options));
  }
  const DiagramId ids[] = {DiagramId::Deformed, DiagramId::Moment, DiagramId::Shear, DiagramId::Axial};
  for (const auto* list : {&results.cases, &results.combinations}) {
    for (const FrameResult& result : *list) {
      for (DiagramId id : ids) figures.push_back(DescribeResultDiagram(model, result, id, options));
      figures.push_back(DescribeResultReactions(model, result, options));
    }
  }
  for (const EnvelopeResult& envelope : results.envelopes) {
    for (DiagramId id : {DiagramId::Moment, DiagramId::Shear, DiagramId::Axial}) {
      figures.push_back(DescribeEnvelopeDiagram(model, envelope, id, options));
    }
  }
  return figures;
}

// The generator's frame of 8 bays and 6 storeys with one beam hinged at
// both ends under a heavy load: its moment diagram holds 40 interior
// extremes of some 200 page units each on a figure of about 546 x 362, and
// the hinged beam's midspan value is the figure's largest.
FrameModel OverfullFrame() {
  FrameModel model = frames::RegularFrame(8, 6, false);
  constexpr int beam = 3 * 17 + 9 + 3;  // the fourth storey's third beam: 9 columns, then 8 beams a storey
  model.members[beam - 1].releases[0] = EndRelease::Hinge;
  model.members[beam - 1].releases[1] = EndRelease::Hinge;
  model.loadCases[0].memberLoads.push_back(frames::Distributed(beam, LoadDirection::GlobalY, 0.0, 6.0, -400.0, -400.0));
  return model;
}

// The model file's figures, crowded or not, place every label where the
// plain search puts it; the crowded frames leave values out, draw leaders
// and send Must labels round the whole figure, so that those paths are
// held to it too.
TEST(FrameModelFigures, LabelsGoWhereThePlainSearchPutsThem) {
  int hidden = 0, leaders = 0, wholeFigure = 0;
  for (const FrameModel& model :
       {ReadModel(Beam), frames::RegularFrame(3, 2), frames::RegularFrame(12, 9), OverfullFrame()}) {
    for (const Figure& described : AllModelFigures(model)) {
      Figure fast = described, plain = described;
      PlaceLabels(fast);
      PlaceLabelsLiteral(plain);
      EXPECT_EQ(fast.valuesInTablesOnly, plain.valuesInTablesOnly) << model.title << " " << described.title;
      for (std::size_t l = 0; l < described.labels.size(); ++l) {
        const FigureLabel& p = fast.labels[l];
        const FigureLabel& q = plain.labels[l];
        ASSERT_EQ(p.shown, q.shown) << model.title << " " << described.title << " " << p.text;
        hidden += !p.shown;
        if (!p.shown) continue;
        leaders += p.leader;
        // Farther than the near search reaches from its own place (within
        // gap + width + height of its target): found round the whole figure.
        wholeFigure += Distance(p.at, p.target) > p.gap + p.width + p.height + 3.0 * LabelHeight;
        EXPECT_EQ(p.leader, q.leader) << model.title << " " << described.title << " " << p.text;
        EXPECT_EQ(std::memcmp(&p.at, &q.at, sizeof p.at), 0) << model.title << " " << described.title << " " << p.text;
      }
    }
  }
  EXPECT_GT(hidden, 0);
  EXPECT_GT(leaders, 0);
  EXPECT_GT(wholeFigure, 0);
}

// The structure of a frame of thousands of members is placed on a grid of
// small cells (its lines would crowd 12-unit cells by the hundred), and
// each label goes where the 12-unit grid (held to the plain search above)
// puts it: shown or not, its place and its leader. A frame of few members
// keeps the 12-unit cells; one of long slanting lines gets larger cells
// than its count alone asks for, so that no line is filed in too many.
TEST(FrameModelFigures, CrowdedStructureIsPlacedOnSmallCellsAsOnTheUsualOnes) {
  const ModelFigureOptions options = Options(frames::RegularFrame(1, 1));
  const Figure sparse = DescribeModelStructure(frames::RegularFrame(9, 10), {}, options);
  EXPECT_EQ(LabelCellSizeFor(sparse), LabelCellSize);
  for (const auto& [bays, storeys] : {std::pair{400, 10}, std::pair{12, 300}}) {
    const Figure described = DescribeModelStructure(frames::RegularFrame(bays, storeys), {}, options);
    const double cell = LabelCellSizeFor(described);
    EXPECT_LT(cell, LabelCellSize) << bays << " x " << storeys;
    EXPECT_GE(cell, 3.0);
    Figure usual = described;
    usual.valuesInTablesOnly = 0;
    PlaceLabels(usual, LabelCellSize);
    EXPECT_EQ(described.valuesInTablesOnly, usual.valuesInTablesOnly);
    int shown = 0, leaders = 0;
    for (std::size_t l = 0; l < described.labels.size(); ++l) {
      const FigureLabel& p = described.labels[l];
      const FigureLabel& q = usual.labels[l];
      ASSERT_EQ(p.shown, q.shown) << bays << " x " << storeys << " " << p.text;
      if (!p.shown) continue;
      ++shown;
      leaders += p.leader;
      EXPECT_EQ(p.leader, q.leader) << p.text;
      EXPECT_EQ(std::memcmp(&p.at, &q.at, sizeof p.at), 0) << p.text;
    }
    EXPECT_GT(shown, 10);
    EXPECT_GT(leaders, 0);
    EXPECT_LT(shown, static_cast<int>(described.labels.size()) / 10);
  }
  Figure slanting = sparse;
  slanting.barriers.assign(20000, LabelBarrier{{0.0, 0.0}, {slanting.width, slanting.height}});
  const double counted = std::clamp(2.0 * std::sqrt(slanting.width * slanting.height / 20000.0), 3.0, LabelCellSize);
  EXPECT_GT(LabelCellSizeFor(slanting), counted);
}

// Every interior extreme is a Must label while the figure can hold them
// all; on a figure that cannot, the largest stay Must as long as their
// boxes cover no more than a quarter of it, the governing one always, and
// the governing one is shown. The extremes then left out are not counted
// as end values.
TEST(FrameModelFigures, AnOverfullDiagramKeepsItsLargestExtremesMust) {
  for (const auto& [bays, storeys] : {std::pair{3, 2}, std::pair{5, 3}}) {
    const FrameModel model = frames::RegularFrame(bays, storeys, false);
    const FrameResults results = AnalyseFrame(model);
    const Figure f = DescribeResultDiagram(model, results.cases[0], DiagramId::Moment, Options(model));
    const auto extremes = std::count_if(f.labels.begin(), f.labels.end(), [](const FigureLabel& l) {
      return l.kind == LabelKind::InteriorExtreme && l.priority == MustPriority && l.shown;
    });
    EXPECT_EQ(extremes, bays * storeys) << bays << " x " << storeys;
  }
  for (const FrameModel& model : {OverfullFrame(), frames::RegularFrame(24, 39, false)}) {
    const FrameResults results = AnalyseFrame(model);
    const Figure f = DescribeResultDiagram(model, results.cases[0], DiagramId::Moment, Options(model));
    double largest = 0.0, area = 0.0, mustArea = 0.0, governingArea = 0.0, largestDemoted = 0.0;
    double smallestMust = std::numeric_limits<double>::infinity();
    int extremes = 0, must = 0, endValuesLeftOut = 0;
    for (const FigureLabel& l : f.labels) largest = std::max(largest, std::abs(l.value));
    for (const FigureLabel& l : f.labels) {
      endValuesLeftOut += l.kind == LabelKind::EndValue && !l.shown;
      if (l.kind != LabelKind::InteriorExtreme) continue;
      ++extremes;
      area += LabelTextWidth(l.text) * LabelHeight;
      if (l.priority != MustPriority) {
        largestDemoted = std::max(largestDemoted, std::abs(l.value));
        continue;
      }
      ++must;
      EXPECT_TRUE(l.shown) << l.text;
      mustArea += LabelTextWidth(l.text) * LabelHeight;
      smallestMust = std::min(smallestMust, std::abs(l.value));
      if (std::abs(l.value) == largest) governingArea += LabelTextWidth(l.text) * LabelHeight;
    }
    EXPECT_GT(area, 0.25 * f.width * f.height) << model.title;
    EXPECT_GE(extremes, 40);
    EXPECT_GE(must, 1);
    EXPECT_LT(must, extremes);
    EXPECT_LE(mustArea, 0.25 * f.width * f.height + governingArea) << model.title;
    EXPECT_GE(smallestMust, largestDemoted) << model.title;
    // (The end values left out before the search are counted too.)
    EXPECT_GE(f.valuesInTablesOnly, endValuesLeftOut) << model.title;
  }
  // The fixture's governing value is the midspan extreme of its heavy beam.
  const FrameModel model = OverfullFrame();
  const Figure f = DescribeResultDiagram(model, AnalyseFrame(model).cases[0], DiagramId::Moment, Options(model));
  const auto governing = std::max_element(f.labels.begin(), f.labels.end(), [](const FigureLabel& a, const FigureLabel& b) {
    return std::abs(a.value) < std::abs(b.value);
  });
  EXPECT_EQ(governing->kind, LabelKind::InteriorExtreme);
  EXPECT_EQ(governing->member, 3 * 17 + 9 + 3);
  EXPECT_EQ(governing->priority, MustPriority);
  EXPECT_TRUE(governing->shown);
}

// On a figure whose end values cannot all be read, those kept for the
// search are the largest, their boxes within a quarter of the figure but
// for the governing ones, and the others are left out at once and counted;
// an ordinary figure keeps every end value.
TEST(FrameModelFigures, AnOverfullDiagramSearchesRoomForItsLargestEndValuesOnly) {
  const auto endValues = [](const Figure& f) {
    return std::count_if(f.labels.begin(), f.labels.end(), [](const FigureLabel& l) { return l.kind == LabelKind::EndValue; });
  };
  const FrameModel small = frames::RegularFrame(3, 2, false);
  const Figure ordinary = DescribeResultDiagram(small, AnalyseFrame(small).cases[0], DiagramId::Moment, Options(small));
  EXPECT_EQ(endValues(ordinary), 2 * static_cast<long>(small.members.size()));
  const FrameModel model = frames::RegularFrame(24, 39, false);
  const Figure f = DescribeResultDiagram(model, AnalyseFrame(model).cases[0], DiagramId::Moment, Options(model));
  double largest = 0.0, area = 0.0, smallestKept = std::numeric_limits<double>::infinity();
  for (const FigureLabel& l : f.labels) largest = std::max(largest, std::abs(l.value));
  for (const FigureLabel& l : f.labels) {
    if (l.kind != LabelKind::EndValue) continue;
    if (std::abs(l.value) != largest) area += LabelTextWidth(l.text) * LabelHeight;
    smallestKept = std::min(smallestKept, std::abs(l.value));
  }
  const long kept = endValues(f), all = 2 * static_cast<long>(model.members.size());
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, all / 10);
  EXPECT_LE(area, 0.25 * f.width * f.height);
  EXPECT_GT(f.valuesInTablesOnly, all / 2);
  // The largest of the frame's end moments (its columns' feet and the
  // beams' ends at the outer columns) are among those kept: none of the
  // thousands left out is as small as zero while these are large.
  EXPECT_GT(smallestKept, 0.5 * largest);
}

// The gap between parallel members found among near pairs alone is the
// one every pair gives, to the bit: on regular frames large and small, on
// frames of members at random slants (some nearly parallel, some of zero
// length, some to a node that is not there, whose page line strays from its
// axis), in the figures' own view and in views of other scales.
TEST(FrameModelFigures, ParallelGapIsTheOneEveryPairGives) {
  std::vector<FrameModel> models{ReadModel(Beam), frames::RegularFrame(1, 1), frames::RegularFrame(3, 2),
                                 frames::RegularFrame(12, 9), frames::RegularFrame(24, 39)};
  unsigned state = 12345u;
  auto next = [&state](double range) {
    state = state * 1103515245u + 12345u;
    return range * static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
  };
  for (int f = 0; f < 40; ++f) {
    FrameModel model;
    frames::AddSection(model, "S", 0.01, 1e-4);
    frames::AddMaterial(model, "E", 2e8);
    const int nodes = 3 + f % 17;
    for (int n = 0; n < nodes; ++n) frames::AddNode(model, next(30.0), f % 3 == 0 ? next(0.5) : next(12.0));
    for (int m = 0; m < 2 * nodes; ++m) {
      const int i = 1 + static_cast<int>(next(nodes)), j = 1 + static_cast<int>(next(nodes));
      frames::AddMember(model, i, m % 11 == 10 ? nodes + 5 : j);
    }
    models.push_back(model);
  }
  int finite = 0;
  for (const FrameModel& model : models) {
    FrameBox box;
    for (const FrameNode& n : model.nodes) box.Add(n.x, n.y);
    const FigureView fitted = FrameView(box, 90.0);
    for (const double scale : {1.0, 0.37, 3.1}) {
      FigureView view = fitted;
      view.scale *= scale;
      const double fast = ParallelGap(model, view), plain = ParallelGapLiteral(model, view);
      EXPECT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0) << model.title << " " << fast << " / " << plain;
      finite += std::isfinite(plain);
    }
  }
  EXPECT_GT(finite, 60);
}

}  // namespace
}  // namespace planeframe
