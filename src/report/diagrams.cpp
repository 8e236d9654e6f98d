#include "report/diagrams.h"

#include <algorithm>
#include <cmath>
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
// Points of a member's curves: the ends and this many intervals between.
constexpr int CurveIntervals = 20;
// The largest diagram ordinate, page units.
constexpr double MaxOrdinate = 45.0;

double MomentAt(const ModelStore& s, int m, double x) { return SectionForcesAt(s, m, x).M; }
double ShearAt(const ModelStore& s, int m, double x) { return SectionForcesAt(s, m, x).V; }
double AxialAt(const ModelStore& s, int m, double x) { return SectionForcesAt(s, m, x).N; }

constexpr DiagramEntry Table[] = {
    {DiagramId::Moment, "diagram diagram-M", "Diagram of the bending moment M",
     DiagramDrawing::Ordinate, MomentAt, OrdinateSide::TensionSide, &MomentField, true},
    {DiagramId::Shear, "diagram diagram-V", "Diagram of the shear force V",
     DiagramDrawing::Ordinate, ShearAt, OrdinateSide::MemberLeft, &ForceField, false},
    {DiagramId::Axial, "diagram diagram-N", "Diagram of the axial force N",
     DiagramDrawing::Ordinate, AxialAt, OrdinateSide::MemberLeft, &ForceField, false},
    {DiagramId::Deformed, "deformed-shape", "The deformed shape over the undeformed frame",
     DiagramDrawing::DisplacedAxis, nullptr, OrdinateSide::MemberLeft, &DisplacementField, false},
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

// Appends the parts of the diagram between the axis and the curve, split
// where the value changes sign, so that each sign has its own fill.
void FillBySign(Figure& figure, int member, const std::vector<Point>& axis,
                const std::vector<Point>& curve, const std::vector<double>& values) {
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
  // Runs of one sign, each closed back along the axis; the zero between
  // two runs belongs to both.
  std::size_t first = 0;
  int runSign = 0;
  auto close = [&](std::size_t last) {
    if (runSign == 0 || last <= first) return;
    Shape area{ShapeKind::Area, {}, runSign > 0 ? "positive" : "negative", member};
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

struct MemberDiagram {
  std::vector<double> xs;
  std::vector<double> values;
  Plot plot;
};

Figure DescribeOrdinates(const ModelStore& s, const DiagramEntry& entry) {
  std::vector<MemberDiagram> members(static_cast<std::size_t>(s.MemberCount) + 1);
  std::vector<MemberExtremes> extremes(members.size());
  double largest = 0.0;
  for (int m = 1; m <= s.MemberCount; ++m) {
    MemberDiagram& d = members[m];
    const double length = MeasureMember(s, m).length;
    extremes[m] = FindMemberExtremes(s, m);
    const Extreme& e = ExtremeOf(extremes[m], entry.id);
    for (int k = 0; k <= CurveIntervals; ++k) d.xs.push_back(length * k / CurveIntervals);
    for (double x : {e.xMax, e.xMin}) {
      if (x > 0.0 && x < length) d.xs.push_back(x);
    }
    std::sort(d.xs.begin(), d.xs.end());
    d.xs.erase(std::unique(d.xs.begin(), d.xs.end()), d.xs.end());
    for (double x : d.xs) d.values.push_back(entry.valueAt(s, m, x));
    d.plot.Check(FieldText(*entry.field, d.values.front()));
    d.plot.Check(FieldText(*entry.field, d.values.back()));
    for (double value : d.values) d.plot.Check(value);
    if (!d.plot.drawn) continue;
    for (double value : d.values) largest = std::max(largest, std::abs(value));
  }
  const double ordinate = largest > 0.0 ? MaxOrdinate / largest : 0.0;
  const FigureView view = FrameView(NodeBox(s), DiagramMargin);

  Figure figure;
  figure.width = view.width;
  figure.height = view.height;
  figure.title = entry.title;
  figure.style = entry.style;
  figure.groupStyle = "member-diagram";
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberDiagram& d = members[m];
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    figure.shapes.push_back({ShapeKind::Line, {a, b}, "axis", m});
    if (!d.plot.drawn) {
      figure.labels.push_back(MarkLabel(m, a, b, d.plot.mark));
      continue;
    }
    const Point along = PageDirection(s, view, m);
    // The page side of a positive ordinate (y down): the member's +y side
    // is a quarter turn counterclockwise from its axis, its tension side
    // for a positive M the other way.
    const double positive = entry.side == OrdinateSide::TensionSide ? -1.0 : 1.0;
    const Point side{along.y * positive, -along.x * positive};
    const double length = d.xs.back();
    std::vector<Point> axis, curve;
    for (std::size_t k = 0; k < d.xs.size(); ++k) {
      const double t = length > 0.0 ? d.xs[k] / length : 0.0;
      const Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      axis.push_back(p);
      curve.push_back({p.x + ordinate * d.values[k] * side.x, p.y + ordinate * d.values[k] * side.y});
    }
    FillBySign(figure, m, axis, curve, d.values);
    figure.shapes.push_back({ShapeKind::Line, curve, "outline", m});

    // A value written beyond the outline at station k; ends a little inside
    // the member, so that those of members meeting at a joint stay apart.
    const double pageLength = std::hypot(b.x - a.x, b.y - a.y);
    auto label = [&](std::size_t k, double inward, std::string text, LabelKind kind, int priority) {
      const double away = d.values[k] < 0.0 ? -1.0 : 1.0;
      const double shift = std::min(inward, pageLength / 3.0);
      const double t = pageLength > 0.0 ? shift / pageLength : 0.0;
      FigureLabel l;
      l.text = std::move(text);
      l.kind = kind;
      l.member = m;
      l.anchor = {axis[k].x + t * (b.x - a.x), axis[k].y + t * (b.y - a.y)};
      l.target = {curve[k].x + t * (b.x - a.x), curve[k].y + t * (b.y - a.y)};
      l.away = {away * side.x, away * side.y};
      l.gap = 3.0;
      l.priority = priority;
      l.style = d.values[k] < 0.0 ? "value negative-text" : "value";
      figure.labels.push_back(std::move(l));
    };
    const bool zero = std::all_of(d.values.begin(), d.values.end(), [](double v) { return v == 0.0; });
    if (zero) {
      label(d.xs.size() / 2, 0.0, FieldText(*entry.field, 0.0), LabelKind::EndValue, 2);
      continue;
    }
    label(0, 14.0, FieldText(*entry.field, d.values.front()), LabelKind::EndValue, 1);
    label(d.xs.size() - 1, -14.0, FieldText(*entry.field, d.values.back()), LabelKind::EndValue, 1);
    if (!entry.labelInteriorExtremes || s.MemberUdl(m) == 0.0) continue;
    const Extreme& e = ExtremeOf(extremes[m], entry.id);
    for (double x : {e.xMax, e.xMin}) {
      if (!(x > 0.0 && x < length)) continue;
      const auto at = std::find(d.xs.begin(), d.xs.end(), x);
      if (at == d.xs.end()) continue;
      const std::size_t k = static_cast<std::size_t>(at - d.xs.begin());
      figure.shapes.push_back({ShapeKind::Circle, {curve[k]}, "extreme", m, 2.5});
      label(k, 0.0, FieldText(*entry.field, d.values[k]) + " at x = " + FieldText(PositionField, x),
            LabelKind::InteriorExtreme, 0);
    }
  }
  for (int n = 1; n <= s.NodeCount; ++n) {
    figure.shapes.push_back({ShapeKind::Circle, {NodeAt(s, view, n)}, "joint", 0, 2.5});
  }
  figure.barriers = MemberBarriers(s, view);
  PlaceLabels(figure);
  return figure;
}

Figure DescribeDeformedShape(const ModelStore& s, const DiagramEntry& entry) {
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
    for (int k = 0; k <= CurveIntervals && plot.drawn; ++k) {
      const Deflection d = DeflectionAt(s, m, length * k / CurveIntervals);
      plot.Check(d.u);
      plot.Check(d.v);
      curves[m].push_back(d);
    }
    if (!plot.drawn) continue;
    for (const Deflection& d : curves[m]) largest = std::max(largest, std::hypot(d.u, d.v));
  }
  const FrameBox nodes = NodeBox(s);
  const double size = std::max({nodes.maxX - nodes.minX, nodes.maxY - nodes.minY, 0.0});
  double factor = largest > 0.0 && size > 0.0 ? 0.1 * size / largest : 0.0;
  if (!std::isfinite(factor)) factor = 0.0;

  // The displaced points in global axes, and a view that holds them and
  // the frame.
  FrameBox box = nodes;
  std::vector<std::vector<std::pair<double, double>>> global(curves.size());
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (!plots[m].drawn) continue;
    const int i = s.MemberNodes(1, m);
    const int j = s.MemberNodes(2, m);
    for (int k = 0; k <= CurveIntervals; ++k) {
      const double t = static_cast<double>(k) / CurveIntervals;
      const double x = s.NodeX(i) + t * (s.NodeX(j) - s.NodeX(i));
      const double y = s.NodeY(i) + t * (s.NodeY(j) - s.NodeY(i));
      const Deflection& d = curves[m][k];
      global[m].push_back({x + factor * d.u, y + factor * d.v});
      box.Add(x + factor * d.u, y + factor * d.v);
    }
  }
  FigureView view = FrameView(box, DiagramMargin);
  view.height += 22.0;
  Figure figure;
  figure.width = view.width;
  figure.height = view.height;
  figure.title = entry.title;
  figure.style = entry.style;
  figure.groupStyle = "member-deflection";
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    figure.shapes.push_back({ShapeKind::Line, {a, b}, "undeformed", m});
    if (plots[m].drawn) {
      Shape curve{ShapeKind::Line, {}, "deformed", m};
      for (const auto& [x, y] : global[m]) curve.points.push_back(view.At(x, y));
      figure.shapes.push_back(std::move(curve));
    } else {
      figure.labels.push_back(MarkLabel(m, a, b, plots[m].mark));
    }
  }
  for (int n = 1; n <= s.NodeCount; ++n) {
    FigureLabel label;
    label.text = std::to_string(n);
    label.kind = LabelKind::NodeNumber;
    label.node = n;
    label.anchor = label.target = NodeAt(s, view, n);
    label.away = {-0.6, -0.8};
    label.gap = 3.0;
    label.priority = 3;
    label.style = "small node-number";
    figure.labels.push_back(std::move(label));
  }
  FigureLabel note;
  note.kind = LabelKind::Note;
  note.text = factor > 0.0 ? "Displacements drawn " + ShortNumber(factor) +
                                 " times their size: the largest, " + ShortNumber(largest) +
                                 " m, as a tenth of the frame's size"
                           : "No displacement to draw";
  note.style = "scale-note";
  note.at = {12.0 + LabelTextWidth(note.text) / 2.0, view.height - 16.0};
  note.anchor = note.target = note.at;
  figure.labels.push_back(std::move(note));
  PlaceLabels(figure);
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

Figure DescribeDiagram(const ModelStore& s, DiagramId id, const DrawingOptions&) {
  const DiagramEntry& entry = DiagramOf(id);
  if (entry.drawing == DiagramDrawing::DisplacedAxis) return DescribeDeformedShape(s, entry);
  return DescribeOrdinates(s, entry);
}

}  // namespace planeframe
