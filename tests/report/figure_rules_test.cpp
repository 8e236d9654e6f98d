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
#include "report/text_format.h"
#include "report_page_models.h"

namespace planeframe {
namespace {

constexpr double E = 2.1e7;

// A frame typed with every member i -> j, or (reversed) j -> i for the
// members that pass the test.
struct Frame {
  const char* name;
  void (*build)(ModelStore& s, bool (*reversed)(int member));
};

int Member(ModelStore& s, bool (*reversed)(int), int i, int j, double a, double inertia) {
  const int m = s.MemberCount + 1;
  return reversed(m) ? frames::AddMember(s, j, i, a * E, inertia * E) : frames::AddMember(s, i, j, a * E, inertia * E);
}

// Twelve storeys of 3 m on one bay of 3 m: wind at every floor, every
// beam loaded.
void TallFrame(ModelStore& s, bool (*reversed)(int)) {
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  frames::AddNode(s, 3.0, 0.0, 1, 1, 1);
  for (int f = 1; f <= 12; ++f) {
    frames::AddNode(s, 0.0, 3.0 * f, 0, 0, 0);
    frames::AddNode(s, 3.0, 3.0 * f, 0, 0, 0);
  }
  for (int f = 1; f <= 12; ++f) report_test::SetNodalLoad(s, 2 * f + 1, 1, 1.0);
  for (int f = 1; f <= 12; ++f) {
    const int l = 2 * f + 1, r = 2 * f + 2;
    Member(s, reversed, l - 2, l, 0.04, 0.0005);
    Member(s, reversed, r - 2, r, 0.04, 0.0005);
    frames::AddMemberLoad(s, Member(s, reversed, l, r, 0.03, 0.0004), -2.0);
  }
}

// Four bays of 5 m, three storeys of 3.5 m, a load on every member (the
// columns' own along them), wind at every floor.
void DenseFrame(ModelStore& s, bool (*reversed)(int)) {
  for (int f = 0; f <= 3; ++f) {
    for (int b = 0; b <= 4; ++b) {
      const int fixed = f == 0 ? 1 : 0;
      frames::AddNode(s, 5.0 * b, 3.5 * f, fixed, fixed, fixed);
    }
  }
  auto node = [](int f, int b) { return 5 * f + b + 1; };
  for (int f = 1; f <= 3; ++f) report_test::SetNodalLoad(s, node(f, 0), 1, 1.5);
  for (int f = 1; f <= 3; ++f) {
    for (int b = 0; b <= 4; ++b) {
      frames::AddMemberLoad(s, Member(s, reversed, node(f - 1, b), node(f, b), 0.02, 0.0003), -0.3);
    }
    for (int b = 0; b < 4; ++b) {
      frames::AddMemberLoad(s, Member(s, reversed, node(f, b), node(f, b + 1), 0.03, 0.0005), -1.0 - 0.5 * b);
    }
  }
}

// A portal on a pin and a roller with a canopy: three members at node 3.
void CanopyPortal(ModelStore& s, bool (*reversed)(int)) {
  frames::AddNode(s, 0.0, 0.0, 1, 1, 0);
  frames::AddNode(s, 0.0, 4.0, 0, 0, 0);
  frames::AddNode(s, 8.0, 4.0, 0, 0, 0);
  frames::AddNode(s, 8.0, 0.0, 0, 1, 0);
  frames::AddNode(s, 10.0, 4.0, 0, 0, 0);
  report_test::SetNodalLoad(s, 2, 1, 1.0);
  report_test::SetNodalLoad(s, 5, 2, -2.0);
  Member(s, reversed, 1, 2, 0.02, 0.0003);
  frames::AddMemberLoad(s, Member(s, reversed, 2, 3, 0.03, 0.0005), -1.0);
  Member(s, reversed, 4, 3, 0.02, 0.0003);
  frames::AddMemberLoad(s, Member(s, reversed, 3, 5, 0.015, 0.0001), -1.0);
}

// A gable portal under snow and wind: inclined rafters.
void GablePortal(ModelStore& s, bool (*reversed)(int)) {
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  frames::AddNode(s, 0.0, 5.0, 0, 0, 0);
  frames::AddNode(s, 8.0, 7.0, 0, 0, 0);
  frames::AddNode(s, 16.0, 5.0, 0, 0, 0);
  frames::AddNode(s, 16.0, 0.0, 1, 1, 1);
  report_test::SetNodalLoad(s, 2, 1, 1.5);
  report_test::SetNodalLoad(s, 3, 1, 0.8);
  Member(s, reversed, 1, 2, 0.015, 0.0003);
  frames::AddMemberLoad(s, Member(s, reversed, 2, 3, 0.012, 0.0002), -0.8);
  frames::AddMemberLoad(s, Member(s, reversed, 3, 4, 0.012, 0.0002), -0.8);
  Member(s, reversed, 5, 4, 0.015, 0.0003);
}

const Frame Frames[] = {
    {"tall", TallFrame}, {"dense", DenseFrame}, {"canopy", CanopyPortal}, {"gable", GablePortal}};

bool None(int) { return false; }
bool Every(int) { return true; }
bool Odd(int m) { return m % 2 == 1; }

std::unique_ptr<ModelStore> Solve(const Frame& frame, bool (*reversed)(int)) {
  auto s = std::make_unique<ModelStore>();
  frame.build(*s, reversed);
  frames::NumberAndAssemble(*s);
  EXPECT_EQ(AnalyseModel(*s, frames::Workspace(), {}).failedPosition, 0) << frame.name;
  return s;
}

std::vector<Figure> AllFigures(const ModelStore& s) {
  std::vector<Figure> figures;
  figures.push_back(DescribeStructure(s, {}, {}));
  figures.push_back(DescribeNumbering(s, {}));
  for (const DiagramEntry& entry : DiagramTable()) figures.push_back(DescribeDiagram(s, entry.id, {}));
  figures.push_back(DescribeReactions(s, {}));
  return figures;
}

double DistanceToMember(const ModelStore& s, const Figure& f, int m, Point p) {
  // The member's axis is its first shape in a diagram; in any figure its
  // end nodes' page points are those of the axis barrier.
  const LabelBarrier& axis = f.barriers[static_cast<std::size_t>(m - 1)];
  const double dx = axis.b.x - axis.a.x, dy = axis.b.y - axis.a.y;
  const double length2 = dx * dx + dy * dy;
  const double t = length2 > 0.0 ? std::clamp(((p.x - axis.a.x) * dx + (p.y - axis.a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  (void)s;
  return std::hypot(p.x - (axis.a.x + t * dx), p.y - (axis.a.y + t * dy));
}

TEST(FigureRules, EveryValueIsAnchoredOnItsOwnMemberAndNoLabelsOverlap) {
  for (const Frame& frame : Frames) {
    for (auto reversed : {None, Every, Odd}) {
      const auto s = Solve(frame, reversed);
      for (const Figure& f : AllFigures(*s)) {
        int leftOut = 0;
        for (std::size_t a = 0; a < f.labels.size(); ++a) {
          const FigureLabel& l = f.labels[a];
          if (l.kind == LabelKind::EndValue || l.kind == LabelKind::InteriorExtreme) {
            ASSERT_GE(l.member, 1);
            EXPECT_LT(DistanceToMember(*s, f, l.member, l.anchor), 0.5) << frame.name << " " << f.title << " " << l.text;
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

TEST(FigureRules, ReactionsGoverningValuesAndInteriorExtremesAreAlwaysShown) {
  for (const Frame& frame : Frames) {
    const auto s = Solve(frame, None);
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

// Filing the obstacles in a grid changes no label: every cell size, down to
// a few page units, places each label where testing every obstacle for every
// place tried puts it; so do obstacles off the page or not finite.
TEST(FigureRules, LabelsGoWhereTestingEveryObstaclePutsThem) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const Frame& frame : Frames) {
    const auto s = Solve(frame, Odd);
    for (const Figure& described : AllFigures(*s)) {
      Figure odd = described;
      odd.keepOuts.push_back({-50.0, -50.0, 30.0, 20.0});
      odd.keepOuts.push_back({std::nan(""), 0.0, 10.0, 10.0});
      odd.keepOuts.push_back({-inf, described.height / 2.0, inf, described.height / 2.0 + 10.0});
      odd.barriers.push_back({{0.0, 0.0}, {inf, 40.0}});
      for (const Figure& f : {described, odd}) {
        Figure everything = f;
        PlaceLabels(everything, inf);
        for (double cellSize : {LabelCellSize, 5.0, 300.0}) {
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

// The same picture whichever way a member was typed: equal labels (text,
// member, place) and equal shapes, to a tenth of a page unit (the twin's
// analysis differs in the last bits).
TEST(FigureRules, AModelAndItsReversedTwinGiveEqualDescriptions) {
  for (const Frame& frame : Frames) {
    const auto typed = Solve(frame, None);
    for (auto reversed : {Every, Odd}) {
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
