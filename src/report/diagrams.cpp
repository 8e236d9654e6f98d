#include "report/diagrams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "model/member_geometry.h"
#include "report/figure_view.h"
#include "report/label_placement.h"
#include "report/member_curves.h"
#include "report/text_format.h"

namespace planeframe {
namespace {

// Page units round the frame for ordinates and labels.
constexpr double DiagramMargin = 90.0;
// Page units under the frame for the figure's note.
constexpr double NoteStrip = 22.0;
// Points of a member's curves: the ends and this many intervals between.
constexpr int CurveIntervals = 20;
// The largest diagram ordinate, page units, and its share of the distance
// between two parallel members side by side.
constexpr double MaxOrdinate = 45.0;
constexpr double ShareOfGap = 0.42;
// The share of the room up to the line halving the angle between two
// members at a joint that a diagram may fill.
constexpr double MitreShare = 0.95;
// The share of a figure's largest value by which an interior extreme must
// stand out from its member's ends to be written.
constexpr double VisibleShare = 0.02;
// How far along a run of members (page units) a value at a joint where the
// run goes straight on must be the largest to be written.
constexpr double PeakReach = 80.0;
// How far along its member an end value's place lies from the joint, and
// the share of the member's length along which it may move from there.
constexpr double EndInset = 3.0;
constexpr double EndSlideShare = 0.4;

double MomentAt(const ModelStore& s, int m, double x) { return SectionForcesAt(s, m, x).M; }
double ShearAt(const ModelStore& s, int m, double x) { return SectionForcesAt(s, m, x).V; }
double AxialAt(const ModelStore& s, int m, double x) { return SectionForcesAt(s, m, x).N; }

// In the order of the page.
constexpr DiagramEntry Table[] = {
    {DiagramId::Deformed, "deformed-shape", "deformed-shape", LabelId::DeformedShape,
     LabelId::FigureDeformed, LabelId::CaptionDeformed, DiagramDrawing::DisplacedAxis, nullptr,
     OrdinateRule::SignedLeft, &DisplacementField, false, false},
    {DiagramId::Moment, "bending-moment", "diagram diagram-M", LabelId::BendingMoment,
     LabelId::FigureMoment, LabelId::CaptionMoment, DiagramDrawing::Ordinate, MomentAt,
     OrdinateRule::TensionSide, &MomentField, true, true},
    {DiagramId::Shear, "shear-force", "diagram diagram-V", LabelId::ShearForce,
     LabelId::FigureShear, LabelId::CaptionShear, DiagramDrawing::Ordinate, ShearAt,
     OrdinateRule::SignedLeft, &ForceField, false, false},
    {DiagramId::Axial, "axial-force", "diagram diagram-N", LabelId::AxialForce,
     LabelId::FigureAxial, LabelId::CaptionAxial, DiagramDrawing::Ordinate, AxialAt,
     OrdinateRule::LetteredBelow, &ForceField, false, false},
};

// The first text of values that are not drawn to scale, for a mark on the
// figure in their place.
struct Plot {
  bool drawn = true;
  std::string mark;

  void Check(const std::string& text) {
    if (!ShowsNumber(text)) {
      if (drawn) mark = text;
      drawn = false;
    }
  }
  void Check(double value) {
    if (!std::isfinite(value)) Check(ShortNumber(value));
  }
};

Point Midpoint(Point a, Point b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

FigureLabel MarkLabel(int member, Point a, Point b, std::string text) {
  FigureLabel label;
  label.text = std::move(text);
  label.kind = LabelKind::Mark;
  label.member = member;
  label.anchor = Midpoint(a, b);
  label.target = label.anchor;
  label.away = {0.0, -1.0};
  label.priority = MustPriority;
  label.style = "not-drawn";
  return label;
}

// The ordinate's sign on the figure for a value of the member table: + on
// the left of the reading direction. Written once here for every rule.
double DrawnSign(OrdinateRule rule, bool backwards) {
  switch (rule) {
    // Positive M puts the right-hand side walking from i to j in tension:
    // drawn on the right of the typed direction.
    case OrdinateRule::TensionSide: return backwards ? 1.0 : -1.0;
    case OrdinateRule::SignedLeft: return 1.0;
    case OrdinateRule::LetteredBelow: return -1.0;
  }
  return 1.0;
}

// Appends the parts of the diagram between the axis and the curve, split
// where the value changes sign, each part with the style of its sign.
void FillBySign(Figure& figure, int member, const std::vector<Point>& axis,
                const std::vector<Point>& curve, const std::vector<double>& values,
                const char* positiveStyle, const char* negativeStyle) {
  struct Station {
    Point axis;
    Point curve;
    int sign;
  };
  std::vector<Station> stations;
  auto signOf = [](double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); };
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0 && signOf(values[k - 1]) * signOf(values[k]) < 0) {
      const double t = values[k - 1] / (values[k - 1] - values[k]);
      const Point zero{axis[k - 1].x + t * (axis[k].x - axis[k - 1].x),
                       axis[k - 1].y + t * (axis[k].y - axis[k - 1].y)};
      stations.push_back({zero, zero, 0});
    }
    stations.push_back({axis[k], curve[k], signOf(values[k])});
  }
  std::size_t first = 0;
  int runSign = 0;
  auto close = [&](std::size_t last) {
    if (runSign == 0 || last <= first) return;
    Shape area{ShapeKind::Area, {}, runSign > 0 ? positiveStyle : negativeStyle, member};
    for (std::size_t k = first; k <= last; ++k) area.points.push_back(stations[k].curve);
    for (std::size_t k = last + 1; k-- > first;) area.points.push_back(stations[k].axis);
    figure.shapes.push_back(std::move(area));
  };
  for (std::size_t k = 0; k < stations.size(); ++k) {
    const int here = stations[k].sign;
    if (here != 0 && runSign != 0 && here != runSign) {
      close(k - 1);
      first = k - 1;
    }
    if (here != 0) runSign = here;
  }
  if (!stations.empty()) close(stations.size() - 1);
}

const Extreme& ExtremeOf(const MemberExtremes& e, DiagramId id) {
  switch (id) {
    case DiagramId::Moment: return e.M;
    case DiagramId::Shear: return e.V;
    default: return e.N;
  }
}

// The smallest page distance between two parallel members side by side
// (their projections along their direction overlapping), so that no
// diagram reaches its neighbour; infinity when there is none.
double ParallelGap(const ModelStore& s, const FigureView& view) {
  double gap = std::numeric_limits<double>::infinity();
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    const Point d = PageDirection(s, view, m);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0.0)) continue;
    for (int other = m + 1; other <= s.MemberCount; ++other) {
      const Point e = PageDirection(s, view, other);
      if (std::abs(d.x * e.y - d.y * e.x) > 0.05) continue;  // not parallel
      const Point c = NodeAt(s, view, s.MemberNodes(1, other));
      const Point f = NodeAt(s, view, s.MemberNodes(2, other));
      const double across = std::abs((c.x - a.x) * d.y - (c.y - a.y) * d.x);
      if (!(across > 1.0)) continue;  // on one line: end to end
      const double t1 = (c.x - a.x) * d.x + (c.y - a.y) * d.y;
      const double t2 = (f.x - a.x) * d.x + (f.y - a.y) * d.y;
      if (std::max(t1, t2) <= 1.0 || std::min(t1, t2) >= length - 1.0) continue;  // not side by side
      gap = std::min(gap, across);
    }
  }
  return gap;
}

// One member's diagram, sampled: stations from end i and the values there
// in display units, and what the member's extremes are.
struct MemberDiagram {
  std::vector<double> xs;      // stations from end i (m)
  std::vector<double> values;  // in the member table's signs, display units
  Extreme extreme{};           // of the diagram's quantity, tf
  Plot plot;
};

MemberDiagram SampleMember(const ModelStore& s, const DiagramEntry& entry, int m, double factor) {
  MemberDiagram d;
  const double length = MeasureMember(s, m).length;
  const bool backwards = ReadsBackwards(s, m);
  d.extreme = ExtremeOf(FindMemberExtremes(s, m), entry.id);
  // Stations spaced evenly from the reading start, so that a member and its
  // reversed twin are sampled at the same points; the extremes besides.
  for (int k = 0; k <= CurveIntervals; ++k) {
    const double along = k == CurveIntervals ? length : length * k / CurveIntervals;
    d.xs.push_back(backwards ? length - along : along);
  }
  for (double x : {d.extreme.xMax, d.extreme.xMin}) {
    if (x > 0.0 && x < length) d.xs.push_back(x);
  }
  std::sort(d.xs.begin(), d.xs.end());
  d.xs.erase(std::unique(d.xs.begin(), d.xs.end()), d.xs.end());
  for (double x : d.xs) d.values.push_back(factor * entry.valueAt(s, m, x));
  d.plot.Check(FieldText(*entry.field, d.values.front()));
  d.plot.Check(FieldText(*entry.field, d.values.back()));
  for (double value : d.values) d.plot.Check(value);
  return d;
}

std::string ValueText(const DiagramEntry& entry, double value, Language language) {
  switch (entry.rule) {
    case OrdinateRule::TensionSide: return FieldText(*entry.field, std::abs(value));
    case OrdinateRule::SignedLeft: {
      const std::string text = FieldText(*entry.field, value);
      return PrintsAsZero(text) ? FieldText(*entry.field, 0.0) : text;
    }
    case OrdinateRule::LetteredBelow: {
      const std::string text = FieldText(*entry.field, std::abs(value));
      if (PrintsAsZero(text)) return FieldText(*entry.field, 0.0);
      return text + " " +
             std::string(Label(value > 0.0 ? LabelId::CompressionLetter : LabelId::TensionLetter, language));
    }
  }
  return {};
}

// The frame's governing values as this diagram writes them: every label
// that writes one of them is always shown.
std::vector<std::string> GoverningTexts(const ModelStore& s, const DiagramEntry& entry, double factor,
                                        Language language) {
  const GoverningValues governing = FindGoverningValues(s, factor);
  std::vector<std::string> texts;
  auto add = [&](const GoverningValue& g) {
    if (g.member != 0) texts.push_back(ValueText(entry, factor * g.value, language));
  };
  switch (entry.id) {
    case DiagramId::Moment: add(governing.moment); break;
    case DiagramId::Shear:  // of either sign
      if (governing.shear.member != 0) {
        texts.push_back(FieldText(*entry.field, factor * std::abs(governing.shear.value)));
        texts.push_back(FieldText(*entry.field, -factor * std::abs(governing.shear.value)));
      }
      break;
    default:
      add(governing.compression);
      add(governing.tension);
  }
  texts.erase(std::remove(texts.begin(), texts.end(), FieldText(*entry.field, 0.0)), texts.end());
  return texts;
}

// Which end values of a member a diagram writes: written[1] at end i,
// written[2] at end j.
struct EndChoice {
  bool written[3] = {false, true, true};
};

// Every end value when every value is asked for. Otherwise those that a
// checker looks for: at supports, load points, free ends, corners, crowns
// and joints of three members or more. Where a run of members goes
// straight on through a joint (two members, within 30 degrees of a line),
// one value when both sides print alike; and at such a joint that is none
// of the above, only a peak: the value as drawn (on its side of the run)
// highest or lowest of those along the run within PeakReach page units
// either way, beyond one of them as printed, and no zero.
std::vector<EndChoice> ChooseEndLabels(const ModelStore& s, const DiagramEntry& entry,
                                       const std::vector<MemberDiagram>& members, const FigureView& view,
                                       const DrawingOptions& options) {
  std::vector<EndChoice> choice(members.size());
  if (options.labels == LabelChoice::Every) return choice;
  // The members at each node, with the end by which they meet it.
  std::vector<std::vector<std::pair<int, int>>> at(static_cast<std::size_t>(s.NodeCount) + 1);
  for (int m = 1; m <= s.MemberCount; ++m) {
    for (int end = 1; end <= 2; ++end) {
      const int n = s.MemberNodes(end, m);
      if (ValidNode(s, n)) at[static_cast<std::size_t>(n)].push_back({m, end});
    }
  }
  auto valueAt = [&](int m, int end) {
    const MemberDiagram& d = members[static_cast<std::size_t>(m)];
    return end == 1 ? d.values.front() : d.values.back();
  };
  auto drawn = [&](int m) { return members[static_cast<std::size_t>(m)].plot.drawn; };
  // Whether the run goes straight on through node n, and the members there.
  constexpr double StraightOn = -0.866;  // the cosine of 150 degrees
  auto straight = [&](int n) {
    const auto& meeting = at[static_cast<std::size_t>(n)];
    if (meeting.size() != 2 || meeting[0].first == meeting[1].first) return false;
    if (!drawn(meeting[0].first) || !drawn(meeting[1].first)) return false;
    const int farA = s.MemberNodes(3 - meeting[0].second, meeting[0].first);
    const int farB = s.MemberNodes(3 - meeting[1].second, meeting[1].first);
    const double ax = s.NodeX(farA) - s.NodeX(n), ay = s.NodeY(farA) - s.NodeY(n);
    const double bx = s.NodeX(farB) - s.NodeX(n), by = s.NodeY(farB) - s.NodeY(n);
    return (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by)) <= StraightOn;
  };
  auto printed = [&](double value) { return FieldText(*entry.field, value); };
  // x above y as drawn and as printed.
  auto above = [&](double x, double y) { return x > y && printed(x) != printed(y); };
  auto drawnAt = [&](int m, int end) { return DrawnSign(entry.rule, ReadsBackwards(s, m)) * valueAt(m, end); };
  auto drop = [&](int m, int end) { choice[static_cast<std::size_t>(m)].written[end] = false; };
  for (int n = 1; n <= s.NodeCount; ++n) {
    if (!straight(n)) continue;
    const auto [a, ea] = at[static_cast<std::size_t>(n)][0];
    const auto [b, eb] = at[static_cast<std::size_t>(n)][1];
    const int farA = s.MemberNodes(3 - ea, a), farB = s.MemberNodes(3 - eb, b);
    bool remarkable = s.NodeY(n) > s.NodeY(farA) && s.NodeY(n) > s.NodeY(farB);  // a crown
    for (int k = 1; k <= 3; ++k) {
      remarkable = remarkable || s.NodeFix(k, n) != 0 || s.NodalLoads(3 * n - 3 + k) != 0.0;
    }
    // The values as drawn (the side of the member they stand on, whichever
    // way it was typed), compared with those along the run as printed.
    const double sideA = drawnAt(a, ea), sideB = drawnAt(b, eb);
    const double high = std::max(sideA, sideB), low = std::min(sideA, sideB);
    bool highest = true, lowest = true, aboveSome = false, belowSome = false;
    for (const auto& [first, firstEnd] : {std::pair{a, ea}, std::pair{b, eb}}) {
      int m = first, end = firstEnd, node = n;
      double travelled = 0.0;
      for (;;) {
        const int next = s.MemberNodes(3 - end, m);
        const Point p = NodeAt(s, view, node), q = NodeAt(s, view, next);
        travelled += std::hypot(q.x - p.x, q.y - p.y);
        std::vector<double> there{drawnAt(m, 3 - end)};
        const bool onwards = travelled <= PeakReach && straight(next) && next != n;
        const auto& meeting = at[static_cast<std::size_t>(next)];
        const auto& onward = meeting.size() == 2 && meeting[0].first == m ? meeting[1] : meeting[0];
        if (onwards) there.push_back(drawnAt(onward.first, onward.second));
        for (double v : there) {
          highest = highest && !above(v, high);
          lowest = lowest && !above(low, v);
          aboveSome = aboveSome || above(high, v);
          belowSome = belowSome || above(v, low);
        }
        if (!onwards) break;
        m = onward.first;
        end = onward.second;
        node = next;
      }
    }
    const bool peak = (highest && aboveSome && !PrintsAsZero(printed(high))) ||
                      (lowest && belowSome && !PrintsAsZero(printed(low)));
    if (!remarkable && !peak) {
      drop(a, ea);
      drop(b, eb);
    } else if (ValueText(entry, valueAt(a, ea), options.language) ==
               ValueText(entry, valueAt(b, eb), options.language)) {
      // One value where the run goes on alike: the lower-numbered member's.
      if (a < b) {
        drop(b, eb);
      } else {
        drop(a, ea);
      }
    }
  }
  return choice;
}

// What one member adds to its diagram: its axis, fills and outline, and the
// labels of its end values and interior extremes.
struct MemberDrawing {
  const ModelStore& s;
  const DiagramEntry& entry;
  const FigureView& view;
  const DrawingOptions& options;
  double ordinate;  // page units per unit of value
  double largest;   // the figure's largest value drawn
  const std::vector<std::string>& governing;
  const std::vector<EndChoice>& ends;
  const std::vector<LabelBarrier>& axes;  // every member's axis on the page, member m at m - 1
  // The page direction in which each member's fill stands out at its end i
  // ([m][1]) and end j ([m][2]); zero where it has none (a value that
  // prints as zero, a member not drawn).
  const std::vector<std::array<Point, 3>>& fillSides;

  // How deep the diagram of member m may be drawn at axis point p towards
  // the unit direction out (page units): where members come close, each
  // fill keeps to its share of the gap (ShareOfGap of the distance to the
  // next member's axis that way), and at each of its end joints to its side
  // of the line halving the angle to a member on that side whose own fill
  // there faces it, so that the fills of neighbouring members never cross.
  double RoomAt(int m, Point p, Point out) const {
    double room = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < axes.size(); ++k) {
      if (static_cast<int>(k) + 1 == m) continue;
      // The ray p + t out against the segment a + u (b - a).
      const Point a = axes[k].a, b = axes[k].b;
      const double ex = b.x - a.x, ey = b.y - a.y;
      const double denominator = out.x * ey - out.y * ex;
      if (std::abs(denominator) < 1e-12) continue;
      const double wx = a.x - p.x, wy = a.y - p.y;
      const double t = (wx * ey - wy * ex) / denominator;
      const double u = (wx * out.y - wy * out.x) / denominator;
      if (t > 1e-6 && u >= 0.0 && u <= 1.0) room = std::min(room, ShareOfGap * t);
    }
    for (int end = 1; end <= 2; ++end) {
      const int joint = s.MemberNodes(end, m);
      const Point j = NodeAt(s, view, joint);
      const Point far = NodeAt(s, view, s.MemberNodes(3 - end, m));
      const double length = std::hypot(far.x - j.x, far.y - j.y);
      if (!(length > 0.0)) continue;
      const Point along{(far.x - j.x) / length, (far.y - j.y) / length};
      const double from = (p.x - j.x) * along.x + (p.y - j.y) * along.y;
      for (int other = 1; other <= s.MemberCount; ++other) {
        if (other == m) continue;
        int otherFar = 0;
        if (s.MemberNodes(1, other) == joint) otherFar = s.MemberNodes(2, other);
        if (s.MemberNodes(2, other) == joint) otherFar = s.MemberNodes(1, other);
        if (otherFar == 0) continue;
        const Point q = NodeAt(s, view, otherFar);
        const double otherLength = std::hypot(q.x - j.x, q.y - j.y);
        if (!(otherLength > 0.0)) continue;
        const Point toward{(q.x - j.x) / otherLength, (q.y - j.y) / otherLength};
        if (toward.x * out.x + toward.y * out.y <= 1e-9) continue;  // on the other side
        // A neighbour whose fill at the joint stands away from this member
        // leaves it the room up to its axis.
        const Point theirs = fillSides[static_cast<std::size_t>(other)][s.MemberNodes(1, other) == joint ? 1 : 2];
        if (theirs.x * along.x + theirs.y * along.y <= 1e-9) continue;
        const double angle = std::acos(std::clamp(toward.x * along.x + toward.y * along.y, -1.0, 1.0));
        room = std::min(room, MitreShare * std::max(from, 0.0) * std::tan(angle / 2.0));
      }
    }
    return room;
  }

  void Add(Figure& figure, int m, const MemberDiagram& d) const {
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    const bool backwards = ReadsBackwards(s, m);
    figure.shapes.push_back({ShapeKind::Line, backwards ? std::vector<Point>{b, a} : std::vector<Point>{a, b}, "axis", m});
    if (!d.plot.drawn) {
      figure.labels.push_back(MarkLabel(m, a, b, d.plot.mark));
      return;
    }
    // The left of the reading direction on the page (y down): a quarter
    // turn counterclockwise from the reading direction.
    const Point along = PageDirection(s, view, m);
    const Point read = backwards ? Point{-along.x, -along.y} : along;
    const Point left{read.y, -read.x};
    const double sign = DrawnSign(entry.rule, backwards);
    const double length = MeasureMember(s, m).length;
    // Stations in reading order.
    std::vector<std::size_t> order(d.xs.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = backwards ? order.size() - 1 - k : k;
    std::vector<Point> axis, curve;
    std::vector<double> drawn;
    for (std::size_t k : order) {
      const double t = length > 0.0 ? d.xs[k] / length : 0.0;
      const Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      double h = ordinate * sign * d.values[k];
      if (h != 0.0) {
        const double side = h > 0.0 ? 1.0 : -1.0;
        h = side * std::min(std::abs(h), RoomAt(m, p, {side * left.x, side * left.y}));
      }
      axis.push_back(p);
      curve.push_back({p.x + h * left.x, p.y + h * left.y});
      drawn.push_back(sign * d.values[k]);
    }
    // A member whose values all print as zero has no diagram and no sign:
    // one zero in its middle.
    const bool allZero = std::all_of(d.values.begin(), d.values.end(),
                                     [&](double v) { return PrintsAsZero(FieldText(*entry.field, v)); });
    if (!allZero) {
      switch (entry.rule) {
        case OrdinateRule::TensionSide: FillBySign(figure, m, axis, curve, drawn, "moment", "moment"); break;
        case OrdinateRule::SignedLeft: FillBySign(figure, m, axis, curve, drawn, "positive", "negative"); break;
        case OrdinateRule::LetteredBelow:  // drawn < 0 is compression
          FillBySign(figure, m, axis, curve, drawn, "tension", "compression");
          break;
      }
      figure.shapes.push_back({ShapeKind::Line, curve, "outline", m});
    }

    // A value at reading station r: an interior one written beyond the
    // outline at its point, an end value beside the member just inside the
    // joint (PlaceLabels moves it along the member, never beside another).
    const double pageLength = std::hypot(b.x - a.x, b.y - a.y);
    const std::string zeroText = FieldText(*entry.field, 0.0);
    auto label = [&](std::size_t r, double inward, std::string text, LabelKind kind) {
      const double value = d.values[order[r]];
      const double away = drawn[r] < 0.0 ? -1.0 : 1.0;
      FigureLabel l;
      l.kind = kind;
      l.member = m;
      l.away = {away * left.x, away * left.y};
      l.gap = 3.0;
      if (kind == LabelKind::EndValue && inward != 0.0) {
        const double shift = std::clamp(inward, -pageLength / 3.0, pageLength / 3.0);
        l.anchor = {axis[r].x + shift * read.x, axis[r].y + shift * read.y};
        l.target = l.anchor;
        const double toward = inward > 0.0 ? 1.0 : -1.0;
        l.along = {toward * read.x, toward * read.y};
        l.slide = std::max(0.0, EndSlideShare * pageLength - std::abs(shift));
      } else {
        l.anchor = axis[r];
        l.target = curve[r];
      }
      l.value = value;
      // Governing values always; values that print as zero give way first.
      const bool governs = std::find(governing.begin(), governing.end(), text) != governing.end();
      l.priority = governs ? MustPriority : (text == zeroText ? 2 : 1);
      l.style = "value";
      if (entry.rule == OrdinateRule::LetteredBelow && !PrintsAsZero(text)) {
        l.style = value > 0.0 ? "value compression-text" : "value tension-text";
      }
      l.text = std::move(text);
      return l;
    };
    const EndChoice& written = ends[static_cast<std::size_t>(m)];
    if (allZero) {
      if (written.written[1] || written.written[2]) {
        figure.labels.push_back(label(order.size() / 2, 0.0, zeroText, LabelKind::EndValue));
      }
      return;
    }
    const std::size_t last = order.size() - 1;
    const Language language = options.language;
    if (written.written[backwards ? 2 : 1]) {
      figure.labels.push_back(label(0, EndInset, ValueText(entry, d.values[order[0]], language), LabelKind::EndValue));
    }
    if (written.written[backwards ? 1 : 2]) {
      figure.labels.push_back(
          label(last, -EndInset, ValueText(entry, d.values[order[last]], language), LabelKind::EndValue));
    }
    if (!entry.labelInteriorExtremes || s.MemberUdl(m) == 0.0) return;
    // An interior extreme that stands out beyond both end values by a
    // visible share of the figure's largest value (on a frame divided into
    // short members, each member's own vertex hardly does).
    const double high = std::max(d.values.front(), d.values.back());
    const double low = std::min(d.values.front(), d.values.back());
    for (double x : {d.extreme.xMax, d.extreme.xMin}) {
      if (!(x > 0.0 && x < length)) continue;
      for (std::size_t r = 0; r < order.size(); ++r) {
        const double inside = d.values[order[r]];
        if (d.xs[order[r]] != x) continue;
        if (!(inside > high + VisibleShare * largest || inside < low - VisibleShare * largest)) continue;
        figure.shapes.push_back({ShapeKind::Circle, {curve[r]}, "extreme", m, 2.5});
        const double fromStart = backwards ? length - x : x;
        FigureLabel l = label(r, 0.0,
                              Fill(Label(LabelId::AtFromStart, language),
                                   {ValueText(entry, inside, language), FieldText(PositionField, fromStart)}),
                              LabelKind::InteriorExtreme);
        l.priority = MustPriority;
        figure.labels.push_back(std::move(l));
      }
    }
  }
};

// The figure's note under the frame, in the strip kept for it.
void AddNote(Figure& figure, std::string text) {
  FigureLabel note;
  note.kind = LabelKind::Note;
  note.text = std::move(text);
  note.style = "scale-note";
  note.shown = true;
  note.width = LabelTextWidth(note.text);
  note.height = LabelHeight;
  note.at = {8.0 + note.width / 2.0, figure.height - NoteStrip / 2.0};
  note.anchor = note.target = note.at;
  figure.labels.push_back(std::move(note));
}

// An empty figure of the diagram's entry over view, with a strip added
// under the frame for its note, kept free of labels; members' groups carry
// groupStyle.
Figure OpenDiagramFigure(const DiagramEntry& entry, const DrawingOptions& options,
                         const char* groupStyle, FigureView& view) {
  const double frameHeight = view.height;
  view.height += NoteStrip;
  Figure figure;
  figure.width = view.width;
  figure.height = view.height;
  figure.title = Label(entry.title, options.language);
  figure.style = std::string(entry.style) + FigureShapeStyle(view);
  figure.groupStyle = groupStyle;
  figure.keepOuts.push_back({0.0, frameHeight, view.width, view.height});
  return figure;
}

Figure DescribeOrdinates(const ModelStore& s, const DiagramEntry& entry, const DrawingOptions& options) {
  const double factor = ForceFactor(options.units);
  std::vector<MemberDiagram> members(static_cast<std::size_t>(s.MemberCount) + 1);
  double largest = 0.0;
  for (int m = 1; m <= s.MemberCount; ++m) {
    members[m] = SampleMember(s, entry, m, factor);
    if (!members[m].plot.drawn) continue;
    for (double value : members[m].values) largest = std::max(largest, std::abs(value));
  }
  FigureView view = FrameView(NodeBox(s), DiagramMargin, MedianMemberLength(s));
  const double depth = std::min(MaxOrdinate, ShareOfGap * ParallelGap(s, view));
  Figure figure = OpenDiagramFigure(entry, options, "member-diagram", view);
  const std::vector<std::string> governing = GoverningTexts(s, entry, factor, options.language);
  const std::vector<EndChoice> ends = ChooseEndLabels(s, entry, members, view, options);
  const std::vector<LabelBarrier> axes = MemberBarriers(s, view);
  std::vector<std::array<Point, 3>> fillSides(static_cast<std::size_t>(s.MemberCount) + 1);
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberDiagram& d = members[static_cast<std::size_t>(m)];
    if (!d.plot.drawn) continue;
    const bool backwards = ReadsBackwards(s, m);
    const Point along = PageDirection(s, view, m);
    const Point read = backwards ? Point{-along.x, -along.y} : along;
    const Point left{read.y, -read.x};
    for (int end = 1; end <= 2; ++end) {
      const double value = end == 1 ? d.values.front() : d.values.back();
      if (PrintsAsZero(FieldText(*entry.field, value))) continue;
      const double side = DrawnSign(entry.rule, backwards) * value > 0.0 ? 1.0 : -1.0;
      fillSides[static_cast<std::size_t>(m)][static_cast<std::size_t>(end)] = {side * left.x, side * left.y};
    }
  }
  const MemberDrawing drawing{s,       entry,     view, options,  largest > 0.0 ? depth / largest : 0.0,
                              largest, governing, ends, axes, fillSides};
  for (int m = 1; m <= s.MemberCount; ++m) drawing.Add(figure, m, members[m]);
  for (int n = 1; n <= s.NodeCount; ++n) {
    figure.shapes.push_back({ShapeKind::Circle, {NodeAt(s, view, n)}, "joint", 0, 2.5});
  }
  if (options.numbers) AddNumberLabels(figure, s, view, options.labels == LabelChoice::Every, true);
  figure.memberAxes = MemberBarriers(s, view);
  figure.barriers = figure.memberAxes;
  ReserveBandCuts(figure, s, view);
  PlaceLabels(figure);
  if (figure.valuesInTablesOnly > 0) {
    AddNote(figure, Fill(Label(LabelId::ValuesInTablesOnly, options.language),
                         {std::to_string(figure.valuesInTablesOnly)}));
  }
  return figure;
}

Figure DescribeDeformedShape(const ModelStore& s, const DiagramEntry& entry, const DrawingOptions& options) {
  // Members whose ends are drawn to scale, and the curves of all members.
  std::vector<std::vector<Deflection>> curves(static_cast<std::size_t>(s.MemberCount) + 1);
  std::vector<Plot> plots(curves.size());
  double largest = 0.0;
  for (int m = 1; m <= s.MemberCount; ++m) {
    Plot& plot = plots[m];
    for (int end = 1; end <= 2; ++end) {
      const int n = s.MemberNodes(end, m);
      for (int k = 1; k <= 3; ++k) plot.Check(FieldText(*entry.field, s.Displacements(3 * n - 3 + k)));
    }
    const double length = MeasureMember(s, m).length;
    const bool backwards = ReadsBackwards(s, m);
    for (int k = 0; k <= CurveIntervals && plot.drawn; ++k) {
      const int r = backwards ? CurveIntervals - k : k;
      const double x = r == CurveIntervals ? length : (r == 0 ? 0.0 : length * r / CurveIntervals);
      const Deflection d = DeflectionAt(s, m, x);
      plot.Check(d.u);
      plot.Check(d.v);
      curves[m].push_back(d);
    }
    if (!plot.drawn) continue;
    for (const Deflection& d : curves[m]) largest = std::max(largest, std::hypot(d.u, d.v));
  }
  const FrameBox nodes = NodeBox(s);
  const double size = std::max({nodes.maxX - nodes.minX, nodes.maxY - nodes.minY, 0.0});
  const double factor = RoundMagnification(largest, size);

  // The displaced points in global axes, and a view that holds them and
  // the frame.
  FrameBox box = nodes;
  std::vector<std::vector<std::pair<double, double>>> global(curves.size());
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (!plots[m].drawn) continue;
    const bool backwards = ReadsBackwards(s, m);
    const int i = s.MemberNodes(1, m);
    const int j = s.MemberNodes(2, m);
    for (int k = 0; k <= CurveIntervals; ++k) {
      const int r = backwards ? CurveIntervals - k : k;
      const double t = static_cast<double>(r) / CurveIntervals;
      const double x = s.NodeX(i) + t * (s.NodeX(j) - s.NodeX(i));
      const double y = s.NodeY(i) + t * (s.NodeY(j) - s.NodeY(i));
      const Deflection& d = curves[m][k];
      global[m].push_back({x + factor * d.u, y + factor * d.v});
      box.Add(x + factor * d.u, y + factor * d.v);
    }
  }
  FigureView view = FrameView(box, DiagramMargin, MedianMemberLength(s));
  Figure figure = OpenDiagramFigure(entry, options, "member-deflection", view);
  for (int m = 1; m <= s.MemberCount; ++m) {
    Point a = NodeAt(s, view, s.MemberNodes(1, m));
    Point b = NodeAt(s, view, s.MemberNodes(2, m));
    if (ReadsBackwards(s, m)) std::swap(a, b);
    figure.shapes.push_back({ShapeKind::Line, {a, b}, "undeformed", m});
    if (plots[m].drawn) {
      Shape curve{ShapeKind::Line, {}, "deformed", m};
      for (const auto& [x, y] : global[m]) curve.points.push_back(view.At(x, y));
      figure.shapes.push_back(std::move(curve));
    } else {
      figure.labels.push_back(MarkLabel(m, a, b, plots[m].mark));
    }
  }
  const LargestDisplacement most = FindLargestDisplacement(s);
  const int step = NumberingStep(s, view, options.labels == LabelChoice::Every);
  for (int n = 1; n <= s.NodeCount; ++n) {
    if (!NumberedAt(n, s.NodeCount, step) && n != most.node) continue;
    FigureLabel label;
    label.text = std::to_string(n);
    label.kind = LabelKind::NodeNumber;
    label.node = n;
    label.anchor = label.target = NodeAt(s, view, n);
    label.away = {-0.6, -0.8};
    label.gap = 3.0;
    label.priority = n == most.node ? MustPriority : 3;
    label.style = "small node-number";
    figure.labels.push_back(std::move(label));
  }
  // Its nodes are numbered already.
  if (options.numbers) AddNumberLabels(figure, s, view, options.labels == LabelChoice::Every, false);
  figure.memberAxes = MemberBarriers(s, view);
  figure.barriers = figure.memberAxes;
  ReserveBandCuts(figure, s, view);
  PlaceLabels(figure);
  if (factor > 0.0 && most.node != 0) {
    char mm[32];
    std::snprintf(mm, sizeof mm, "%.2f", 1000.0 * most.value);
    AddNote(figure, Fill(Label(LabelId::Magnification, options.language),
                         {ShortNumber(factor, 6), mm, std::to_string(most.node),
                          Label(most.direction == 1 ? LabelId::DirectionX : LabelId::DirectionY, options.language)}));
    figure.labels.back().value = most.value;
    figure.labels.back().node = most.node;
  } else {
    AddNote(figure, std::string(Label(LabelId::NoDisplacement, options.language)));
  }
  return figure;
}

}  // namespace

std::span<const DiagramEntry> DiagramTable() { return Table; }

const DiagramEntry& DiagramOf(DiagramId id) {
  for (const DiagramEntry& entry : Table) {
    if (entry.id == id) return entry;
  }
  return Table[0];
}

Figure DescribeDiagram(const ModelStore& s, DiagramId id, const DrawingOptions& options) {
  const DiagramEntry& entry = DiagramOf(id);
  if (entry.drawing == DiagramDrawing::DisplacedAxis) return DescribeDeformedShape(s, entry, options);
  return DescribeOrdinates(s, entry, options);
}

bool ReadsBackwards(const ModelStore& s, int m) {
  const MemberGeometry g = MeasureMember(s, m);
  return g.dx < 0.0 || (g.dx == 0.0 && g.dy < 0.0);
}

int ReadingStartNode(const ModelStore& s, int m) {
  return s.MemberNodes(ReadsBackwards(s, m) ? 2 : 1, m);
}

LargestDisplacement FindLargestDisplacement(const ModelStore& s) {
  LargestDisplacement most;
  for (int n = 1; n <= s.NodeCount; ++n) {
    for (int k = 1; k <= 2; ++k) {
      const double value = s.Displacements(3 * n - 3 + k);
      if (std::isfinite(value) && std::abs(value) > std::abs(most.value)) most = {n, k, value};
    }
  }
  return most;
}

double RoundMagnification(double largest, double frameSize) {
  if (!(largest > 0.0) || !(frameSize > 0.0)) return 0.0;
  const double raw = 0.1 * frameSize / largest;
  if (!std::isfinite(raw) || raw <= 0.0) return 0.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= raw) return step * power;
  }
  return power;
}

GoverningValues FindGoverningValues(const ModelStore& s) { return FindGoverningValues(s, 1.0); }

GoverningValues FindGoverningValues(const ModelStore& s, double factor) {
  GoverningValues g;
  auto offer = [&](GoverningValue& best, int m, double value, double x, double measure) {
    const FieldDescriptor& field = &best == &g.moment ? MomentField : ForceField;
    if (std::isfinite(value) && measure > 0.0 && !PrintsAsZero(FieldText(field, factor * value)) &&
        (best.member == 0 || measure > std::abs(best.value))) {
      best = {m, x, value};
    }
  };
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberExtremes e = FindMemberExtremes(s, m);
    offer(g.moment, m, e.M.max, e.M.xMax, std::abs(e.M.max));
    offer(g.moment, m, e.M.min, e.M.xMin, std::abs(e.M.min));
    offer(g.shear, m, e.V.max, e.V.xMax, std::abs(e.V.max));
    offer(g.shear, m, e.V.min, e.V.xMin, std::abs(e.V.min));
    offer(g.compression, m, e.N.max, e.N.xMax, e.N.max);
    offer(g.tension, m, e.N.min, e.N.xMin, -e.N.min);
  }
  return g;
}

}  // namespace planeframe
