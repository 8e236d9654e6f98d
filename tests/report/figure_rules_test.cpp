// The drawing rules held on generated frames, on the descriptions alone:
// every value beside its own member, no two labels overlapping, nothing
// that must be read left out, and the same figures whichever way the
// members were typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "report/diagrams.h"
#include "report/frame_figures.h"
#include "report/label_placement.h"
#include "report/member_curves.h"
#include "report/figure_view.h"
#include "report/svg_writer.h"
#include "report/text_format.h"
#include "shaped_frames.h"

namespace planeframe {
namespace {

using shaped::EveryReversed;
using shaped::NoneReversed;
using shaped::OddReversed;
using shaped::FrameShape;
using shaped::Shapes;
using shaped::Solve;

constexpr shaped::Typing Typings[] = {NoneReversed, EveryReversed, OddReversed};

std::vector<Figure> AllFigures(const ModelStore& s) {
  std::vector<Figure> figures;
  figures.push_back(DescribeStructure(s, {}, {}));
  figures.push_back(DescribeNumbering(s, {}));
  for (const DiagramEntry& entry : DiagramTable()) figures.push_back(DescribeDiagram(s, entry.id, {}));
  figures.push_back(DescribeReactions(s, {}));
  return figures;
}

double DistanceToMember(const Figure& f, int m, Point p) {
  return DistanceToSegment(p, f.memberAxes[static_cast<std::size_t>(m - 1)]);
}

// The shown labels of members that a reader would take for another
// member's: a label without a leader whose centre lies nearer another
// member's axis than its own, or a leader that starts nearer another
// member. Each is named with its text.
std::vector<std::string> LabelsByAnotherMember(const Figure& f) {
  std::vector<std::string> wrong;
  for (const FigureLabel& l : f.labels) {
    if (!l.shown || l.member == 0 || l.kind == LabelKind::Note) continue;
    const Point from = l.leader ? l.target : l.at;
    const int nearest = NearestMember(f, from);
    if (nearest != l.member &&
        DistanceToMember(f, nearest, from) < DistanceToMember(f, l.member, from)) {
      wrong.push_back(l.text + " of member " + std::to_string(l.member) + " by member " + std::to_string(nearest));
    }
  }
  return wrong;
}

TEST(FigureRules, EveryValueIsAnchoredOnItsOwnMemberAndNoLabelsOverlap) {
  for (const FrameShape& frame : Shapes()) {
    for (auto reversed : Typings) {
      const auto s = Solve(frame, reversed);
      for (const Figure& f : AllFigures(*s)) {
        int leftOut = 0;
        for (std::size_t a = 0; a < f.labels.size(); ++a) {
          const FigureLabel& l = f.labels[a];
          if (l.kind == LabelKind::EndValue || l.kind == LabelKind::InteriorExtreme) {
            ASSERT_GE(l.member, 1);
            EXPECT_LT(DistanceToMember(f, l.member, l.anchor), 0.5) << frame.name << " " << f.title << " " << l.text;
            if (!l.shown) ++leftOut;
          }
          if (!l.shown) continue;
          for (std::size_t b = a + 1; b < f.labels.size(); ++b) {
            if (f.labels[b].shown) {
              EXPECT_FALSE(LabelsOverlap(l, f.labels[b]))
                  << frame.name << " " << f.title << ": " << l.text << " / " << f.labels[b].text;
            }
          }
        }
        // Whatever was left out is counted, and the figure says so.
        EXPECT_EQ(f.valuesInTablesOnly, leftOut) << frame.name << " " << f.title;
        const bool noted = std::any_of(f.labels.begin(), f.labels.end(), [&](const FigureLabel& l) {
          return l.kind == LabelKind::Note && l.shown && l.text.starts_with(std::to_string(leftOut) + " ");
        });
        EXPECT_EQ(noted, leftOut > 0) << frame.name << " " << f.title;
      }
    }
  }
}

// What a checker reads first: on frames of every shape, typed either way,
// every number written for a member stands by that member (nearer its axis
// than any other's) or is led to it.
TEST(FigureRules, EveryNumberStandsByItsOwnMemberOrIsLedToIt) {
  for (const FrameShape& frame : Shapes()) {
    for (auto reversed : Typings) {
      const auto s = Solve(frame, reversed);
      for (const Figure& f : AllFigures(*s)) {
        for (const std::string& wrong : LabelsByAnotherMember(f)) {
          ADD_FAILURE() << frame.name << ", " << f.title << ": " << wrong;
        }
      }
    }
  }
}

// The check above catches the drawing it was made for: end values written
// at the tip of the diagram, a little inside the member, as they once were,
// put a beam's end moment beside the column at a beam-column joint.
TEST(FigureRules, ValuesAtTheDiagramTipFailTheCheck) {
  for (const char* name : {"two bays, two storeys", "twelve storeys"}) {
    const FrameShape& frame = *std::find_if(Shapes().begin(), Shapes().end(),
                                       [&](const FrameShape& shape) { return std::string(shape.name) == name; });
    const auto s = Solve(frame, NoneReversed);
    for (DiagramId id : {DiagramId::Moment, DiagramId::Shear}) {
      Figure f = DescribeDiagram(*s, id, {});
      ASSERT_TRUE(LabelsByAnotherMember(f).empty()) << name;
      for (FigureLabel& l : f.labels) {
        if (!l.shown || l.kind != LabelKind::EndValue || (l.along.x == 0.0 && l.along.y == 0.0)) continue;
        // The outline's point at this end, moved 16 units into the member,
        // and the label beyond it.
        const Shape* outline = nullptr;
        for (const auto& shape : f.shapes) {
          if (shape.member == l.member && shape.style == "outline") outline = &shape;
        }
        ASSERT_NE(outline, nullptr);
        const Point first = outline->points.front(), last = outline->points.back();
        const LabelBarrier& axis = f.memberAxes[static_cast<std::size_t>(l.member - 1)];
        const bool nearA = std::hypot(l.anchor.x - axis.a.x, l.anchor.y - axis.a.y) <
                           std::hypot(l.anchor.x - axis.b.x, l.anchor.y - axis.b.y);
        const Point end = nearA ? axis.a : axis.b;
        const Point tip = std::hypot(first.x - end.x, first.y - end.y) < std::hypot(last.x - end.x, last.y - end.y)
                              ? first : last;
        const double away = 3.0 + std::abs(l.away.x) * l.width / 2.0 + std::abs(l.away.y) * l.height / 2.0;
        l.at = {tip.x + 16.0 * l.along.x + away * l.away.x, tip.y + 16.0 * l.along.y + away * l.away.y};
        l.leader = false;
      }
      EXPECT_GE(LabelsByAnotherMember(f).size(), 2u) << name << " " << f.title;
    }
  }
}

// No label stands on a load, a reaction or their arrows; an interior
// extreme stands beside its point or is led to it.
TEST(FigureRules, LabelsStandClearOfArrowsAndBesideTheirPoints) {
  for (const FrameShape& frame : Shapes()) {
    const auto s = Solve(frame, OddReversed);
    for (const Figure& f : AllFigures(*s)) {
      std::vector<LabelBarrier> arrows;
      for (const auto& shape : f.shapes) {
        if (shape.style != "load" && shape.style != "reaction") continue;
        std::vector<Point> points = shape.points;
        if (shape.kind == ShapeKind::MomentArrow) points = MomentArrowArc(shape.points[0], shape.radius);
        for (std::size_t k = 0; k + 1 < points.size(); ++k) arrows.push_back({points[k], points[k + 1]});
      }
      for (const FigureLabel& l : f.labels) {
        if (!l.shown || l.kind == LabelKind::Note) continue;
        for (const LabelBarrier& arrow : arrows) {
          EXPECT_FALSE(CrossesLabel(l, arrow.a, arrow.b)) << frame.name << ", " << f.title << ": " << l.text;
        }
        if (l.kind == LabelKind::InteriorExtreme) {
          const double dx = std::max(std::abs(l.target.x - l.at.x) - l.width / 2.0, 0.0);
          const double dy = std::max(std::abs(l.target.y - l.at.y) - l.height / 2.0, 0.0);
          EXPECT_TRUE(l.leader || std::hypot(dx, dy) <= l.gap + 4.01) << frame.name << ", " << f.title << ": " << l.text;
        }
      }
    }
  }
}

TEST(FigureRules, ReactionsGoverningValuesAndInteriorExtremesAreAlwaysShown) {
  for (const FrameShape& frame : Shapes()) {
    const auto s = Solve(frame, NoneReversed);
    // Every reaction that does not print as zero, beside its node.
    const Figure reactions = DescribeReactions(*s, {});
    for (int n = 1; n <= s->NodeCount; ++n) {
      for (int k = 1; k <= 3; ++k) {
        if (s->NodeFix(k, n) != 1) continue;
        const std::string text = FieldText(ReactionField, std::abs(s->Reactions(3 * n - 3 + k)));
        const bool zero = text == FieldText(ReactionField, 0.0);
        const auto shown = std::count_if(reactions.labels.begin(), reactions.labels.end(), [&](const FigureLabel& l) {
          return l.kind == LabelKind::Reaction && l.node == n && l.freedom == k && l.shown &&
                 l.text.starts_with(text + " ");
        });
        EXPECT_EQ(shown, zero ? 0 : 1) << frame.name << " node " << n << " freedom " << k;
      }
    }
    const GoverningValues g = FindGoverningValues(*s);
    struct Check {
      DiagramId id;
      const GoverningValue* value;
      const FieldDescriptor* field;
    } checks[] = {{DiagramId::Moment, &g.moment, &MomentField},
                  {DiagramId::Shear, &g.shear, &ForceField},
                  {DiagramId::Axial, &g.compression, &ForceField},
                  {DiagramId::Axial, &g.tension, &ForceField}};
    for (const Check& c : checks) {
      if (c.value->member == 0) continue;
      const Figure f = DescribeDiagram(*s, c.id, {});
      const std::string text = FieldText(*c.field, std::abs(c.value->value));
      const bool shown = std::any_of(f.labels.begin(), f.labels.end(), [&](const FigureLabel& l) {
        return l.shown && (l.kind == LabelKind::EndValue || l.kind == LabelKind::InteriorExtreme) &&
               FieldText(*c.field, std::abs(l.value)) == text;
      });
      EXPECT_TRUE(shown) << frame.name << " " << f.title << " " << text;
      for (const FigureLabel& l : f.labels) {
        if (l.kind == LabelKind::InteriorExtreme) {
          EXPECT_TRUE(l.shown) << frame.name << " " << l.text;
        }
      }
    }
  }
}

// The grids, the shared directions and the answers kept between passes
// change no label: at every cell size, down to a page unit, each
// label goes where the plain search (every obstacle for every place tried,
// everything asked again on each pass) puts it; so with obstacles off the
// page or not finite.
TEST(FigureRules, LabelsGoWhereThePlainSearchPutsThem) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const FrameShape& frame : Shapes()) {
    const auto s = Solve(frame, OddReversed);
    for (const Figure& described : AllFigures(*s)) {
      Figure odd = described;
      odd.keepOuts.push_back({-50.0, -50.0, 30.0, 20.0});
      odd.keepOuts.push_back({std::nan(""), 0.0, 10.0, 10.0});
      odd.keepOuts.push_back({-inf, described.height / 2.0, inf, described.height / 2.0 + 10.0});
      odd.barriers.push_back({{0.0, 0.0}, {inf, 40.0}});
      for (const Figure& f : {described, odd}) {
        Figure everything = f;
        PlaceLabelsLiteral(everything);
        for (double cellSize : {LabelCellSize, 5.0, 3.0, 1.0, 48.0, 300.0, inf}) {
          Figure gridded = f;
          PlaceLabels(gridded, cellSize);
          EXPECT_EQ(gridded.valuesInTablesOnly, everything.valuesInTablesOnly) << frame.name << " " << f.title;
          for (std::size_t l = 0; l < f.labels.size(); ++l) {
            const FigureLabel& p = gridded.labels[l];
            const FigureLabel& q = everything.labels[l];
            ASSERT_EQ(p.shown, q.shown) << frame.name << " " << f.title << " " << p.text << " cell " << cellSize;
            if (!p.shown) continue;
            EXPECT_EQ(p.leader, q.leader);
            EXPECT_EQ(std::memcmp(&p.at, &q.at, sizeof p.at), 0) << frame.name << " " << f.title << " " << p.text;
          }
        }
      }
    }
  }
}

// The quick nearness test answers as the distance does: at the distance
// itself and a unit in the last place either side, for distances from
// rounding noise to the figure's size and beyond, for zero-length and
// slanting segments, and for coordinates not finite.
TEST(FigureRules, NearerThanSegmentAnswersAsTheDistanceDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const LabelBarrier segments[] = {{{0.0, 0.0}, {100.0, 0.0}}, {{3.0, 4.0}, {3.0, 4.0}},
                                   {{-7.25, 2.5}, {113.0, 91.75}}, {{0.0, 0.0}, {inf, 40.0}},
                                   {{nan, 0.0}, {10.0, 10.0}}};
  const Point points[] = {{50.0, 0.0}, {50.0, 1e-9}, {50.0, 7.3}, {-3.0, 4.0}, {103.0, -4.0}, {3.0, 4.0 + 1e-3},
                          {1e120, 5.0}, {40.0, 60.0}, {nan, 1.0}, {-inf, 0.0}};
  int checked = 0;
  for (const LabelBarrier& segment : segments) {
    for (Point p : points) {
      const double d = DistanceToSegment(p, segment);
      for (double reach : {d, std::nextafter(d, 0.0), std::nextafter(d, inf), d * (1.0 + 1e-7), d * (1.0 - 1e-7),
                           d + 2.0, 0.0, 1e-4, 1e-3, 2.0, 1e100, 1e101, inf, nan}) {
        EXPECT_EQ(NearerThanSegment(p, segment, reach), d < reach)
            << "p (" << p.x << ", " << p.y << ") reach " << reach << " distance " << d;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 5 * 10 * 14);
}

// The crossing test that skips the divisions answers as the plain clipping
// does, for every pair of end points from a table: on the box's edges and
// a unit in the last place either side of them, inside and outside, far
// off, subnormal, huge, infinite and NaN, against ordinary, flat, tiny,
// huge and unbounded boxes.
TEST(FigureRules, QuickCrossingAnswersAsTheClippingDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const KeepOut boxes[] = {{0.0, 0.0, 100.0, 14.0}, {-7.5, 3.25, 201.3, 17.25}, {5.0, 5.0, 5.0, 5.0},
                           {0.0, 0.0, 1e-300, 1e-300}, {-1e300, -1e300, 1e300, 1e300},
                           {-inf, 0.0, inf, 14.0}, {inf, 0.0, inf, 14.0}, {0.0, -inf, 100.0, -inf},
                           {nan, 0.0, 100.0, 14.0}};
  int checked = 0, crossing = 0;
  for (const KeepOut& box : boxes) {
    std::vector<double> xs{-inf, -1e300, -1e200, -50.0, 1e-320, 37.1, 50.0, 1e200, 1e300, inf, nan};
    std::vector<double> ys{-inf, -1e250, -20.0, 1e-320, 6.9, 7.0, 30.0, 1e250, inf, nan};
    for (const double edge : {box.left, box.right}) {
      for (const double x : {edge, std::nextafter(edge, -inf), std::nextafter(edge, inf), edge - 1e-100}) xs.push_back(x);
    }
    for (const double edge : {box.top, box.bottom}) {
      for (const double y : {edge, std::nextafter(edge, -inf), std::nextafter(edge, inf), edge + 1e-100}) ys.push_back(y);
    }
    std::vector<Point> points;
    for (const double x : xs) {
      for (const double y : ys) points.push_back({x, y});
    }
    for (const Point a : points) {
      for (const Point b : points) {
        const bool plain = SegmentCrossesBoxLiteral(box, a, b);
        ASSERT_EQ(SegmentCrossesBox(box, a, b), plain)
            << "box (" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << ") a (" << a.x
            << ", " << a.y << ") b (" << b.x << ", " << b.y << ")";
        ++checked;
        crossing += plain;
      }
    }
  }
  EXPECT_EQ(checked, 9 * 342 * 342);
  EXPECT_GT(crossing, checked / 20);
}

// The same picture whichever way a member was typed: equal labels (text,
// member, place) and equal shapes, to a tenth of a page unit (the twin's
// analysis differs in the last bits).
TEST(FigureRules, AModelAndItsReversedTwinGiveEqualDescriptions) {
  for (const FrameShape& frame : Shapes()) {
    const auto typed = Solve(frame, NoneReversed);
    for (auto reversed : {EveryReversed, OddReversed}) {
      const auto twin = Solve(frame, reversed);
      const std::vector<Figure> a = AllFigures(*typed);
      const std::vector<Figure> b = AllFigures(*twin);
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t k = 0; k < a.size(); ++k) {
        const Figure& x = a[k];
        const Figure& y = b[k];
        ASSERT_EQ(x.labels.size(), y.labels.size()) << frame.name << " " << x.title;
        for (std::size_t l = 0; l < x.labels.size(); ++l) {
          const FigureLabel& p = x.labels[l];
          const FigureLabel& q = y.labels[l];
          EXPECT_EQ(p.text, q.text) << frame.name << " " << x.title;
          EXPECT_EQ(p.member, q.member);
          EXPECT_EQ(p.shown, q.shown) << frame.name << " " << x.title << " " << p.text;
          EXPECT_NEAR(p.at.x, q.at.x, 0.1) << frame.name << " " << x.title << " " << p.text;
          EXPECT_NEAR(p.at.y, q.at.y, 0.1) << frame.name << " " << x.title << " " << p.text;
        }
        ASSERT_EQ(x.shapes.size(), y.shapes.size()) << frame.name << " " << x.title;
        for (std::size_t s = 0; s < x.shapes.size(); ++s) {
          EXPECT_EQ(x.shapes[s].style, y.shapes[s].style) << frame.name << " " << x.title;
          ASSERT_EQ(x.shapes[s].points.size(), y.shapes[s].points.size()) << frame.name << " " << x.title << " " << x.shapes[s].style;
          for (std::size_t p = 0; p < x.shapes[s].points.size(); ++p) {
            EXPECT_NEAR(x.shapes[s].points[p].x, y.shapes[s].points[p].x, 0.1) << frame.name << " " << x.title;
            EXPECT_NEAR(x.shapes[s].points[p].y, y.shapes[s].points[p].y, 0.1) << frame.name << " " << x.title;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

std::string FindLabelText(const Figure& f, int member) {
  for (const FigureLabel& l : f.labels) {
    if (l.kind == LabelKind::EndValue && l.member == member) return l.text;
  }
  return {};
}

const FrameShape& ShapeNamed(const char* name) {
  return *std::find_if(Shapes().begin(), Shapes().end(),
                       [&](const FrameShape& shape) { return std::string(shape.name) == name; });
}

// Whether a point lies inside a polygon (even-odd rule).
bool Inside(const std::vector<Point>& polygon, Point p) {
  bool inside = false;
  for (std::size_t k = 0, j = polygon.size() - 1; k < polygon.size(); j = k++) {
    const Point a = polygon[k], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

double DistanceToOutline(const std::vector<Point>& polygon, Point p) {
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0, j = polygon.size() - 1; k < polygon.size(); j = k++) {
    d = std::min(d, DistanceToSegment(p, {polygon[j], polygon[k]}));
  }
  return d;
}

// Whether two fills share a region: a point of a fine grid inside both,
// clear of both outlines by half a unit (fills that meet along a line
// share none).
bool FillsOverlap(const std::vector<Point>& a, const std::vector<Point>& b) {
  auto box = [](const std::vector<Point>& polygon) {
    KeepOut r{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const Point& p : polygon) {
      r.left = std::min(r.left, p.x);
      r.top = std::min(r.top, p.y);
      r.right = std::max(r.right, p.x);
      r.bottom = std::max(r.bottom, p.y);
    }
    return r;
  };
  const KeepOut ra = box(a), rb = box(b);
  const double left = std::max(ra.left, rb.left), right = std::min(ra.right, rb.right);
  const double top = std::max(ra.top, rb.top), bottom = std::min(ra.bottom, rb.bottom);
  for (double y = top; y <= bottom; y += 0.5) {
    for (double x = left; x <= right; x += 0.5) {
      const Point p{x, y};
      if (Inside(a, p) && Inside(b, p) && DistanceToOutline(a, p) > 0.5 && DistanceToOutline(b, p) > 0.5) return true;
    }
  }
  return false;
}

// The fills of two members never share a region, on frames of every shape:
// where members come close or meet at an angle each keeps to its side.
TEST(FigureRules, FillsOfNeighbouringMembersNeverCross) {
  for (const FrameShape& frame : Shapes()) {
    const auto s = Solve(frame, NoneReversed);
    for (DiagramId id : {DiagramId::Moment, DiagramId::Shear, DiagramId::Axial}) {
      const Figure f = DescribeDiagram(*s, id, {});
      std::vector<const planeframe::Shape*> fills;
      for (const auto& shape : f.shapes) {
        if (shape.kind == ShapeKind::Area) fills.push_back(&shape);
      }
      for (std::size_t x = 0; x < fills.size(); ++x) {
        for (std::size_t y = x + 1; y < fills.size(); ++y) {
          if (fills[x]->member == fills[y]->member) continue;
          EXPECT_FALSE(FillsOverlap(fills[x]->points, fills[y]->points))
              << frame.name << ", " << f.title << ": members " << fills[x]->member << " and " << fills[y]->member;
        }
      }
    }
  }
}

// A large frame writes the values a checker looks for, one value where a
// run of members goes straight on alike, and numbers every 5th or 10th
// node; asked for every value it writes both ends of every member and every
// number.
TEST(FigureRules, LargeFramesLabelSelectivelyAndEveryValueOnRequest) {
  const auto s = Solve(ShapeNamed("tied arch of 100 nodes"), OddReversed);
  DrawingOptions every;
  every.labels = LabelChoice::Every;
  for (DiagramId id : {DiagramId::Moment, DiagramId::Shear, DiagramId::Axial}) {
    const Figure selective = DescribeDiagram(*s, id, {});
    const Figure all = DescribeDiagram(*s, id, every);
    auto ends = [](const Figure& f) {
      return std::count_if(f.labels.begin(), f.labels.end(),
                           [](const FigureLabel& l) { return l.kind == LabelKind::EndValue; });
    };
    EXPECT_LT(ends(selective), 40) << selective.title;
    // Every member both ends, but a member whose values all print as zero
    // has one zero.
    EXPECT_GE(ends(all), s->MemberCount + 1) << all.title;
    for (int m = 1; m <= s->MemberCount; ++m) {
      const auto own = std::count_if(all.labels.begin(), all.labels.end(), [&](const FigureLabel& l) {
        return l.kind == LabelKind::EndValue && l.member == m;
      });
      EXPECT_TRUE(own == 2 || (own == 1 && PrintsAsZero(FindLabelText(all, m)))) << all.title << " " << m;
    }
    // Where the arch goes straight on, never both sides of a joint alike.
    for (int n = 2; n <= 60; ++n) {
      std::vector<std::string> texts;
      for (const FigureLabel& l : selective.labels) {
        if (l.kind != LabelKind::EndValue || (l.member != n - 1 && l.member != n)) continue;
        // The label at this joint: its anchor nearer node n than the member's other end.
        const Point joint = selective.memberAxes[static_cast<std::size_t>(n - 1)].a;
        const LabelBarrier& axis = selective.memberAxes[static_cast<std::size_t>(l.member - 1)];
        const Point other = std::hypot(axis.a.x - joint.x, axis.a.y - joint.y) < 1e-6 ? axis.b : axis.a;
        if (std::hypot(l.anchor.x - joint.x, l.anchor.y - joint.y) < std::hypot(l.anchor.x - other.x, l.anchor.y - other.y)) {
          texts.push_back(l.text);
        }
      }
      EXPECT_FALSE(texts.size() == 2 && texts[0] == texts[1]) << selective.title << " node " << n << " " << texts[0];
    }
  }
  // The supports, the crown and the load points keep their values.
  const Figure moment = DescribeDiagram(*s, DiagramId::Moment, {});
  for (int node : {1, 16, 31, 61}) {
    const bool written = std::any_of(moment.labels.begin(), moment.labels.end(), [&](const FigureLabel& l) {
      if (l.kind != LabelKind::EndValue) return false;
      const int m = l.member;
      return s->MemberNodes(1, m) == node || s->MemberNodes(2, m) == node;
    });
    EXPECT_TRUE(written) << "node " << node;
  }
  // Numbers: every 5th or 10th (and the first and last), or all.
  for (const Figure& f : {DescribeNumbering(*s, {}), DescribeDiagram(*s, DiagramId::Deformed, {})}) {
    for (const FigureLabel& l : f.labels) {
      if (l.kind == LabelKind::NodeNumber && l.priority != MustPriority) {
        EXPECT_TRUE(l.node == 1 || l.node == s->NodeCount || l.node % 5 == 0) << f.title << " " << l.node;
      }
    }
  }
  const Figure numbers = DescribeNumbering(*s, {});
  EXPECT_LE(std::count_if(numbers.labels.begin(), numbers.labels.end(),
                          [](const FigureLabel& l) { return l.kind == LabelKind::NodeNumber; }),
            22);
  const Figure allNumbers = DescribeNumbering(*s, every);
  EXPECT_EQ(std::count_if(allNumbers.labels.begin(), allNumbers.labels.end(),
                          [](const FigureLabel& l) { return l.kind == LabelKind::NodeNumber; }),
            s->NodeCount);
}

// No leader line crosses another, or a label other than its own.
TEST(FigureRules, LeadersCrossNoLeaderAndNoLabel) {
  for (const FrameShape& frame : Shapes()) {
    const auto s = Solve(frame, OddReversed);
    for (const Figure& f : AllFigures(*s)) {
      for (const FigureLabel& l : f.labels) {
        if (!l.shown || !l.leader) continue;
        for (const FigureLabel& other : f.labels) {
          if (&other == &l || !other.shown) continue;
          EXPECT_FALSE(CrossesLabel(other, l.target, LeaderEnd(l))) << frame.name << ", " << f.title << ": " << l.text << " over " << other.text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace planeframe

namespace planeframe {
namespace {

// A frame too tall for a printed sheet comes in bands cut between storeys,
// each no taller than a sheet holds: every label in exactly one band, none
// across a cut; a frame that fits is one band.
TEST(FigureRules, TallFramesComeInBandsBetweenStoreys) {
  const auto tall = Solve(ShapeNamed("twelve storeys"), NoneReversed);
  for (const Figure& f : AllFigures(*tall)) {
    ASSERT_FALSE(f.bandCuts.empty()) << f.title;
    const std::vector<Figure> bands = SplitIntoBands(f);
    ASSERT_EQ(bands.size(), f.bandCuts.size() + 1) << f.title;
    std::size_t labels = 0;
    for (const Figure& band : bands) {
      EXPECT_LE(band.height, MaxBandHeight) << f.title;
      for (const FigureLabel& l : band.labels) {
        if (l.shown) ++labels;
      }
    }
    EXPECT_EQ(labels, static_cast<std::size_t>(std::count_if(f.labels.begin(), f.labels.end(),
                                                             [](const FigureLabel& l) { return l.shown; })))
        << f.title;
    for (double cut : f.bandCuts) {
      // Between two floors, not at one.
      for (const LabelBarrier& axis : f.memberAxes) {
        EXPECT_GT(std::abs(axis.a.y - cut), 20.0) << f.title;
      }
      for (const FigureLabel& l : f.labels) {
        if (l.shown) {
          EXPECT_FALSE(l.at.y - l.height / 2.0 < cut && l.at.y + l.height / 2.0 > cut) << f.title << " " << l.text;
        }
      }
    }
  }
  const auto portal = Solve(ShapeNamed("portal"), NoneReversed);
  for (const Figure& f : AllFigures(*portal)) {
    EXPECT_TRUE(f.bandCuts.empty()) << f.title;
    EXPECT_EQ(SplitIntoBands(f).size(), 1u);
  }
}

}  // namespace
}  // namespace planeframe
