#include "report/frame_figures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/model_checks.h"
#include "model/freedoms.h"
#include "report/diagrams.h"
#include "report/figure_view.h"
#include "report/label_placement.h"
#include "report/mechanism.h"
#include "report/svg_writer.h"
#include "report/text_format.h"

namespace planeframe {
namespace {

// Page units round the frame for loads, supports and labels.
constexpr double FigureMargin = 90.0;
constexpr double NodeRadius = 8.0;

std::string Number(int value) { return std::to_string(value); }

FigureLabel MakeLabel(std::string text, LabelKind kind, Point target, Point away, int priority,
                      std::string style) {
  FigureLabel label;
  label.text = std::move(text);
  label.kind = kind;
  label.anchor = target;
  label.target = target;
  label.away = away;
  label.priority = priority;
  label.style = std::move(style);
  return label;
}

// Whether the joints lie so close on the page that numbered circles would
// cover each other: the nodes are then drawn as dots, numbered where there
// is room.
bool Crowded(const ModelStore& s, const FigureView& view) {
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    if (std::hypot(b.x - a.x, b.y - a.y) < 5.0 * NodeRadius) return true;
  }
  return false;
}

// Member m's end nodes on the page in its reading order (diagrams.h), so
// that a member typed either way is drawn alike.
std::pair<Point, Point> ReadingEnds(const ModelStore& s, const FigureView& view, int m) {
  const bool backwards = ReadsBackwards(s, m);
  return {NodeAt(s, view, s.MemberNodes(backwards ? 2 : 1, m)),
          NodeAt(s, view, s.MemberNodes(backwards ? 1 : 2, m))};
}

void AddMembers(Figure& f, const ModelStore& s, const FigureView& view, const char* style) {
  for (int m = 1; m <= s.MemberCount; ++m) {
    const auto [a, b] = ReadingEnds(s, view, m);
    f.shapes.push_back({ShapeKind::Line, {a, b}, style});
  }
}

// Nodes as numbered circles, or, on a crowded frame, as dots whose numbers
// are labels placed where there is room.
void AddNodes(Figure& f, const ModelStore& s, const FigureView& view) {
  const bool crowded = Crowded(s, view);
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    if (crowded) {
      f.shapes.push_back({ShapeKind::Circle, {p}, "joint", 0, 2.5});
      FigureLabel label = MakeLabel(Number(n), LabelKind::NodeNumber, p, {-0.6, -0.8}, 3,
                                    "small node-number");
      label.node = n;
      f.labels.push_back(std::move(label));
    } else {
      f.shapes.push_back({ShapeKind::Circle, {p}, "node", 0, NodeRadius});
      f.keepOuts.push_back({p.x - NodeRadius, p.y - NodeRadius, p.x + NodeRadius, p.y + NodeRadius});
      // The number inside its circle: a note that keeps its place.
      FigureLabel label = MakeLabel(Number(n), LabelKind::Note, p, {0.0, 0.0}, MustPriority, "small");
      label.node = n;
      label.at = p;
      f.labels.push_back(std::move(label));
    }
  }
}

void AddMemberNumbers(Figure& f, const ModelStore& s, const FigureView& view) {
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    Point mid{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    // A loaded member's number stands on the side its load arrows do not:
    // below a beam loaded from above, right of a column whose arrows stand
    // on its left.
    const double w = s.MemberUdl(m);
    if (w != 0.0) {
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const bool upright = length > 0.0 && std::abs(b.x - a.x) < 0.25 * length;
      if (upright) {
        mid.x += 14.0;
      } else {
        mid.y += w < 0.0 ? 14.0 : -14.0;
      }
    }
    const std::string text = Number(m);
    const double width = 8.0 + 7.0 * static_cast<double>(text.size());
    f.shapes.push_back({ShapeKind::Box, {{mid.x - width / 2.0, mid.y - 8.0}, {mid.x + width / 2.0, mid.y + 8.0}},
                        "member-number", m});
    f.keepOuts.push_back({mid.x - width / 2.0, mid.y - 8.0, mid.x + width / 2.0, mid.y + 8.0});
    FigureLabel label = MakeLabel(text, LabelKind::Note, mid, {0.0, 0.0}, MustPriority, "");
    label.member = m;
    label.at = mid;
    f.labels.push_back(std::move(label));
  }
}

// A support symbol's points, drawn with its ground below the node (page +y)
// and turned by angle degrees (clockwise on the page) so that the ground
// lies where the symbol needs it.
struct SupportPen {
  Figure& f;
  Point at;
  double c, s;
  Point P(double x, double y) const { return {at.x + c * x - s * y, at.y + s * x + c * y}; }
  void Line(Point a, Point b, const char* style) const {
    f.shapes.push_back({ShapeKind::Line, {P(a.x, a.y), P(b.x, b.y)}, style});
  }
  void Polygon(std::vector<Point> points, const char* style) const {
    for (Point& p : points) p = P(p.x, p.y);
    f.shapes.push_back({ShapeKind::Area, std::move(points), style});
  }
  void Circle(Point centre, double radius, const char* style) const {
    f.shapes.push_back({ShapeKind::Circle, {P(centre.x, centre.y)}, style, 0, radius});
  }
  void Rectangle(double x, double y, double w, double h, const char* style) const {
    Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, style);
  }
  void Hatch(double y, double halfWidth) const {
    Line({-halfWidth, y}, {halfWidth, y}, "support ground");
    for (double x = -halfWidth + 4.0; x <= halfWidth + 0.1; x += 6.0) {
      Line({x, y}, {x - 6.0, y + 7.0}, "support hatch");
    }
  }
};

void AddSupport(Figure& f, Point at, int u, int v, int r, double angle) {
  const double radians = angle * 3.14159265358979323846 / 180.0;
  const SupportPen pen{f, at, std::cos(radians), std::sin(radians)};
  const int code = 100 * u + 10 * v + r;
  if (code == 111) {  // fixed: a wall
    pen.Line({-18.0, NodeRadius}, {18.0, NodeRadius}, "support wall");
    for (double x = -14.0; x <= 18.1; x += 6.0) {
      pen.Line({x, NodeRadius}, {x - 6.0, NodeRadius + 8.0}, "support hatch");
    }
  } else if (code == 110) {  // pin
    pen.Polygon({{0.0, NodeRadius}, {-10.0, 24.0}, {10.0, 24.0}}, "support symbol");
    pen.Hatch(24.0, 16.0);
  } else if (code == 10 || code == 100) {  // roller, its surface turned for 100
    pen.Polygon({{0.0, NodeRadius}, {-10.0, 21.0}, {10.0, 21.0}}, "support symbol");
    pen.Circle({-5.0, 25.0}, 4.0, "support symbol");
    pen.Circle({5.0, 25.0}, 4.0, "support symbol");
    pen.Hatch(29.0, 16.0);
  } else if (code == 11 || code == 101) {  // guided: holds the rotation, slides
    pen.Rectangle(-11.0, NodeRadius, 22.0, 11.0, "support symbol");
    pen.Circle({-5.0, 23.0}, 4.0, "support symbol");
    pen.Circle({5.0, 23.0}, 4.0, "support symbol");
    pen.Hatch(27.0, 16.0);
  } else if (code == 1) {  // rotation only: a clamp round the joint
    pen.Rectangle(-13.0, -13.0, 26.0, 26.0, "support clamp");
  }
}

void AddSupports(Figure& f, const ModelStore& s, const FigureView& view) {
  for (int n = 1; n <= s.NodeCount; ++n) {
    const int u = s.NodeFix(1, n) == 1 ? 1 : 0;
    const int v = s.NodeFix(2, n) == 1 ? 1 : 0;
    const int r = s.NodeFix(3, n) == 1 ? 1 : 0;
    if (u + v + r == 0) continue;
    const Point side = FrameSide(s, view, n);
    double angle = 0.0;
    if (u == 1 && v == 0) {
      // A surface along y: the ground on the side away from the frame.
      angle = side.x >= 0.0 ? 90.0 : -90.0;
    } else if (u == 1 && v == 1 && r == 1) {
      // A wall behind the members, on the axis nearest to that side.
      if (std::abs(side.x) > std::abs(side.y)) {
        angle = side.x > 0.0 ? 90.0 : -90.0;
      } else {
        angle = side.y > 0.0 ? 180.0 : 0.0;
      }
    } else if (side.y > 0.5 * std::abs(side.x) && side.y > 0.0) {
      angle = 180.0;  // the frame hangs below: the ground above
    }
    AddSupport(f, NodeAt(s, view, n), u, v, r, angle);
  }
}

void AddNodalLoads(Figure& f, const ModelStore& s, const FigureView& view, const DrawingOptions& o) {
  constexpr double Reach = 48.0;
  const double factor = ForceFactor(o.units);
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    for (int k = 1; k <= 3; ++k) {
      const double value = factor * s.NodalLoads(3 * n - 3 + k);
      if (value == 0.0) continue;
      // The arrow gives the direction, the label the magnitude.
      const std::string text = ShortNumber(std::abs(value));
      FigureLabel label;
      if (std::isnan(value)) {  // no way to point: the value alone
        label = MakeLabel(ShortNumber(value), LabelKind::Mark, p, {0.7, -0.7}, MustPriority, "not-drawn");
      } else if (k == 3) {
        f.shapes.push_back({ShapeKind::MomentArrow, {p}, "load", 0, 20.0, !(value < 0.0)});
        label = MakeLabel(text + " " + std::string(MomentName(o.units)), LabelKind::Load,
                          {p.x + 14.0, p.y - 14.0}, {0.7, -0.7}, MustPriority, "load-text");
      } else {
        // The arrow ends at the node, pointing the way of the load.
        const double sign = value < 0.0 ? -1.0 : 1.0;
        const Point d = k == 1 ? Point{sign, 0.0} : Point{0.0, -sign};
        const Point head{p.x - (NodeRadius + 2.0) * d.x, p.y - (NodeRadius + 2.0) * d.y};
        const Point tail{head.x - Reach * d.x, head.y - Reach * d.y};
        f.shapes.push_back({ShapeKind::Arrow, {tail, head}, "load"});
        label = MakeLabel(text + " " + std::string(ForceName(o.units)), LabelKind::Load, tail,
                          k == 1 ? Point{-d.x, -0.3} : Point{0.3, -d.y}, MustPriority, "load-text");
      }
      label.node = n;
      label.freedom = k;
      label.anchor = p;
      label.value = value;
      f.labels.push_back(std::move(label));
    }
  }
}

// The members that share one label of their load: neighbours (meeting at
// a node) with the same load form a run, labelled once on its longest
// member.
std::vector<int> MemberLoadLabelOwner(const ModelStore& s, const FigureView& view) {
  std::vector<int> owner(static_cast<std::size_t>(s.MemberCount) + 1);
  for (int m = 1; m <= s.MemberCount; ++m) owner[m] = m;
  auto find = [&](int m) {
    while (owner[m] != m) m = owner[m] = owner[owner[m]];
    return m;
  };
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (s.MemberUdl(m) == 0.0) continue;
    for (int other = m + 1; other <= s.MemberCount; ++other) {
      if (s.MemberUdl(other) != s.MemberUdl(m)) continue;
      const bool meet = s.MemberNodes(1, m) == s.MemberNodes(1, other) ||
                        s.MemberNodes(1, m) == s.MemberNodes(2, other) ||
                        s.MemberNodes(2, m) == s.MemberNodes(1, other) ||
                        s.MemberNodes(2, m) == s.MemberNodes(2, other);
      if (meet) owner[find(other)] = find(m);
    }
  }
  // Of the members of a run at least three quarters as long on the page as
  // its longest, the one nearest the run's middle carries the label (the
  // crown of an arch of segments).
  auto pageLength = [&](int m) {
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    return std::hypot(b.x - a.x, b.y - a.y);
  };
  auto middle = [&](int m) {
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    return Point{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
  };
  std::vector<double> longestLength(owner.size(), 0.0);
  std::vector<Point> centre(owner.size(), Point{0.0, 0.0});
  std::vector<int> members(owner.size(), 0);
  for (int m = 1; m <= s.MemberCount; ++m) {
    const int root = find(m);
    longestLength[root] = std::max(longestLength[root], pageLength(m));
    const Point p = middle(m);
    centre[root].x += p.x;
    centre[root].y += p.y;
    ++members[root];
  }
  std::vector<int> longest(owner.size(), 0);
  std::vector<double> offCentre(owner.size(), 0.0);
  for (int m = 1; m <= s.MemberCount; ++m) {
    const int root = find(m);
    if (!(pageLength(m) >= 0.75 * longestLength[root])) continue;
    const Point p = middle(m);
    const double off = std::hypot(p.x - centre[root].x / members[root], p.y - centre[root].y / members[root]);
    if (longest[root] == 0 || off < offCentre[root] - 1e-9) {
      longest[root] = m;
      offCentre[root] = off;
    }
  }
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (longest[find(m)] == 0) longest[find(m)] = m;  // lengths not finite
  }
  std::vector<int> result(owner.size());
  for (int m = 1; m <= s.MemberCount; ++m) result[m] = longest[find(m)];
  return result;
}

void AddMemberLoads(Figure& f, const ModelStore& s, const FigureView& view, const DrawingOptions& o) {
  constexpr double Reach = 26.0;
  const std::vector<int> owner = MemberLoadLabelOwner(s, view);
  for (int m = 1; m <= s.MemberCount; ++m) {
    const double w = ForceFactor(o.units) * s.MemberUdl(m);
    if (w == 0.0) continue;
    const auto [a, b] = ReadingEnds(s, view, m);
    const Point d = PageDirection(s, view, m);
    // Arrows along global y; on a member along y they stand beside it.
    Point shift{0.0, 0.0};
    if (std::abs(d.x) < 0.25) shift = {-14.0, 0.0};
    const double down = w < 0.0 ? 1.0 : -1.0;  // page y of the arrows' way
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const int arrows = std::clamp(static_cast<int>(length / 28.0) + 1, 3, 21);
    Point firstTail{}, lastTail{};
    // The row keeps clear of the node circles at the member's ends.
    const double clear = length > 4.0 * NodeRadius ? (NodeRadius + 3.0) / length : 0.0;
    for (int k = 0; k < arrows; ++k) {
      const double t = clear + (1.0 - 2.0 * clear) * k / (arrows - 1);
      const Point head{a.x + t * (b.x - a.x) + shift.x, a.y + t * (b.y - a.y) + shift.y - down * 2.0};
      const Point tail{head.x, head.y - down * Reach};
      if (std::isfinite(w)) f.shapes.push_back({ShapeKind::Arrow, {tail, head}, "load", m});
      if (k == 0) firstTail = tail;
      lastTail = tail;
    }
    f.shapes.push_back({ShapeKind::Line, {firstTail, lastTail}, "load", m});
    if (owner[m] != m) continue;
    const Point mid{(firstTail.x + lastTail.x) / 2.0, (firstTail.y + lastTail.y) / 2.0};
    FigureLabel label = MakeLabel(Fill(Label(LabelId::MemberLoadText, o.language),
                                       {ShortNumber(std::abs(w)), LineLoadName(o.units)}),
                                  LabelKind::Load, mid,
                                  shift.x != 0.0 ? Point{-1.0, 0.0} : Point{0.0, -down}, MustPriority,
                                  "load-text");
    label.member = m;
    label.anchor = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    label.value = w;
    f.labels.push_back(std::move(label));
  }
}

void AddUnstableMark(Figure& f, const ModelStore& s, const FigureView& view, const UnstableMark& mark,
                     Language language) {
  if (!ValidNode(s, mark.node)) return;
  const Point p = NodeAt(s, view, mark.node);
  f.shapes.push_back({ShapeKind::Circle, {p}, "unstable open", 0, NodeRadius + 6.0});
  if (mark.freedom == 1 || mark.freedom == 2) {
    const Point d = mark.freedom == 1 ? Point{1.0, 0.0} : Point{0.0, -1.0};
    f.shapes.push_back({ShapeKind::Arrow, {{p.x + 16.0 * d.x, p.y + 16.0 * d.y}, {p.x + 44.0 * d.x, p.y + 44.0 * d.y}}, "unstable"});
    f.shapes.push_back({ShapeKind::Arrow, {{p.x - 16.0 * d.x, p.y - 16.0 * d.y}, {p.x - 44.0 * d.x, p.y - 44.0 * d.y}}, "unstable"});
  } else if (mark.freedom == 3) {
    f.shapes.push_back({ShapeKind::MomentArrow, {p}, "unstable", 0, 24.0, true});
  }
  static constexpr LabelId FreedomNames[3] = {LabelId::FreedomU, LabelId::FreedomV, LabelId::FreedomRotation};
  const std::string_view name = mark.freedom >= 1 && mark.freedom <= 3 ? Label(FreedomNames[mark.freedom - 1], language) : "?";
  FigureLabel label = MakeLabel(Fill(Label(LabelId::NoStiffnessAgainst, language), {name, Number(mark.node)}),
                                LabelKind::Mark, p, {0.5, 1.0}, MustPriority, "unstable-text");
  label.node = mark.node;
  label.gap = 14.0;
  f.labels.push_back(std::move(label));
}

// The message under the frame, in lines no wider than width page units:
// broken at blanks, or between any two characters of Japanese script.
std::vector<std::string> MessageLines(std::string_view message, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t lastBreak = std::string::npos;  // in line: where it may be broken
  for (std::size_t k = 0; k < message.size();) {
    const unsigned char b = static_cast<unsigned char>(message[k]);
    const std::size_t length = b < 0x80 ? 1 : (b >= 0xF0 ? 4 : (b >= 0xE0 ? 3 : 2));
    const std::string_view character = message.substr(k, length);
    k += length;
    const bool wide = length == 3 && b >= 0xE3;
    if (wide) lastBreak = line.size();
    line += character;
    if (character == " ") lastBreak = line.size();
    if (LabelTextWidth(line) > width && lastBreak != std::string::npos && lastBreak > 0) {
      std::string rest = line.substr(lastBreak);
      line.resize(lastBreak);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      line = rest;
      lastBreak = std::string::npos;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The displaced frame of an unstable structure's mode without stiffness
// (FindMechanism), its largest translation a tenth of the frame's size:
// each member moves without deforming, so a straight line.
void AddMechanism(Figure& f, const ModelStore& s, const FigureView& view, const std::vector<double>& mode) {
  const FrameBox box = NodeBox(s);
  const double size = std::max(box.maxX - box.minX, box.maxY - box.minY);
  const double factor = size > 0.0 ? 0.1 * size : 1.0;
  auto displaced = [&](int n) {
    return view.At(s.NodeX(n) + factor * mode[static_cast<std::size_t>(3 * n - 3)],
                   s.NodeY(n) + factor * mode[static_cast<std::size_t>(3 * n - 2)]);
  };
  for (int m = 1; m <= s.MemberCount; ++m) {
    const bool backwards = ReadsBackwards(s, m);
    const int a = s.MemberNodes(backwards ? 2 : 1, m), b = s.MemberNodes(backwards ? 1 : 2, m);
    if (!ValidNode(s, a) || !ValidNode(s, b)) continue;
    f.shapes.push_back({ShapeKind::Line, {displaced(a), displaced(b)}, "mechanism", m});
  }
  for (int n = 1; n <= s.NodeCount; ++n) {
    f.shapes.push_back({ShapeKind::Circle, {displaced(n)}, "mechanism-joint", 0, 2.0});
  }
}

// The levels of the nodes along one axis (x or y, m), each once, ascending.
std::vector<double> Levels(const ModelStore& s, bool alongX) {
  std::vector<double> levels;
  for (int n = 1; n <= s.NodeCount; ++n) {
    const double v = alongX ? s.NodeX(n) : s.NodeY(n);
    if (std::isfinite(v)) levels.push_back(v);
  }
  std::sort(levels.begin(), levels.end());
  std::vector<double> distinct;
  for (double v : levels) {
    if (distinct.empty() || v - distinct.back() > 1e-6) distinct.push_back(v);
  }
  return distinct;
}

// The bays under the frame and the storeys on its right as chains of
// dimension lines between the levels of the nodes, each interval with its
// length in m; a chain of more than MostIntervals, or with an interval too
// short on the page for its text, gives the overall length alone.
void AddDimensions(Figure& f, const ModelStore& s, const FigureView& view) {
  constexpr int MostIntervals = 12;
  constexpr double Off = 50.0;   // page units from the outermost node
  constexpr double Tick = 4.0;
  const FrameBox box = NodeBox(s);
  if (!box.any) return;
  for (const bool alongX : {true, false}) {
    std::vector<double> levels = Levels(s, alongX);
    if (levels.size() < 2) continue;
    auto page = [&](double v) { return alongX ? view.At(v, box.minY).x : view.At(box.maxX, v).y; };
    bool fits = levels.size() - 1 <= MostIntervals;
    for (std::size_t k = 1; k < levels.size() && fits; ++k) {
      const std::string text = ShortNumber(levels[k] - levels[k - 1], 4) + " m";
      const double room = std::abs(page(levels[k]) - page(levels[k - 1]));
      fits = room >= (alongX ? LabelTextWidth(text) + 6.0 : LabelHeight + 4.0);
    }
    if (!fits) levels = {levels.front(), levels.back()};
    // The line: under the frame for the bays, right of it for the storeys.
    const double at = alongX ? view.At(0.0, box.minY).y + Off : view.At(box.maxX, 0.0).x + Off;
    auto point = [&](double along, double across) { return alongX ? Point{along, at + across} : Point{at + across, along}; };
    f.shapes.push_back({ShapeKind::Line, {point(page(levels.front()), 0.0), point(page(levels.back()), 0.0)}, "dimension"});
    for (double v : levels) {
      f.shapes.push_back({ShapeKind::Line, {point(page(v), -Tick), point(page(v), Tick)}, "dimension"});
    }
    for (std::size_t k = 1; k < levels.size(); ++k) {
      FigureLabel label = MakeLabel(ShortNumber(levels[k] - levels[k - 1], 4) + " m", LabelKind::Dimension, {}, {},
                                    MustPriority, "dimension-text");
      label.value = levels[k] - levels[k - 1];
      const double middle = (page(levels[k]) + page(levels[k - 1])) / 2.0;
      const double width = LabelTextWidth(label.text);
      label.at = alongX ? point(middle, LabelHeight / 2.0 + 1.0) : point(middle, width / 2.0 + 3.0);
      label.anchor = label.target = label.at;
      f.labels.push_back(std::move(label));
    }
  }
}

// Every line of the shapes drawn in these styles (loads, reactions,
// supports, the unstable mark) as barriers, so that no label stands on an
// arrow or a symbol.
void KeepLabelsOffShapes(Figure& f) {
  auto drawnIn = [](const std::string& style) {
    for (const char* word : {"load", "reaction", "support", "unstable"}) {
      const std::size_t at = style.find(word);
      const std::size_t end = at + std::string_view(word).size();
      if (at != std::string::npos && (at == 0 || style[at - 1] == ' ') &&
          (end == style.size() || style[end] == ' ')) {
        return true;
      }
    }
    return false;
  };
  auto lines = [&](const std::vector<Point>& points, bool closed) {
    for (std::size_t k = 0; k + 1 < points.size(); ++k) f.barriers.push_back({points[k], points[k + 1]});
    if (closed && points.size() > 2) f.barriers.push_back({points.back(), points.front()});
  };
  for (const Shape& shape : f.shapes) {
    if (!drawnIn(shape.style) || shape.points.empty()) continue;
    switch (shape.kind) {
      case ShapeKind::Line:
      case ShapeKind::Arrow: lines(shape.points, false); break;
      case ShapeKind::Area: lines(shape.points, true); break;
      case ShapeKind::MomentArrow: lines(MomentArrowArc(shape.points[0], shape.radius), false); break;
      case ShapeKind::Circle: {
        const Point c = shape.points[0];
        const double r = shape.radius;
        f.keepOuts.push_back({c.x - r, c.y - r, c.x + r, c.y + r});
        break;
      }
      case ShapeKind::Box: break;
    }
  }
}

bool NumbersCrowd(const ModelStore& s, const FigureView& view) {
  constexpr int MostNumberedMembers = 40;
  return Crowded(s, view) || s.MemberCount > MostNumberedMembers;
}

Figure FrameFigure(const FigureView& view, LabelId title, Language language) {
  Figure f;
  f.width = view.width;
  f.height = view.height;
  f.title = Label(title, language);
  f.style = std::string("frame") + FigureShapeStyle(view);
  return f;
}

}  // namespace

FigureView StructureView(const ModelStore& s) {
  return FrameView(NodeBox(s), FigureMargin, MedianMemberLength(s));
}

bool NumbersNeedOwnFigure(const ModelStore& s) { return NumbersCrowd(s, StructureView(s)); }

std::string UnstableMessage(const UnstableMark& mark, Language language) {
  if (language == Language::English || mark.freedom < 1 || mark.freedom > 3) return mark.message;
  static constexpr LabelId FreedomNames[3] = {LabelId::FreedomU, LabelId::FreedomV, LabelId::FreedomRotation};
  return Fill(Label(LabelId::UnstableMessage, language),
              {Label(FreedomNames[mark.freedom - 1], language), std::to_string(mark.node)});
}

UnstableMark UnstableMarkOf(const ModelStore& s) {
  if (s.Solution.failedPosition == 0) return {};
  const NodeFreedom at = FreedomAtPosition(s, s.Solution.failedPosition);
  char text[200];
  FormUnstableText(s, text, sizeof text);
  return {at.node, at.freedom, text};
}

Figure DescribeStructure(const ModelStore& s, const UnstableMark& mark, const DrawingOptions& options) {
  FigureView view = StructureView(s);
  const bool marked = ValidNode(s, mark.node);
  const bool numbered = !NumbersCrowd(s, view);
  const double frameHeight = view.height;
  const std::vector<double> mode = marked ? FindMechanism(s) : std::vector<double>{};
  std::vector<std::string> lines;
  if (marked) lines = MessageLines(UnstableMessage(mark, options.language), view.width - 24.0);
  if (!mode.empty()) {
    for (std::string& line : MessageLines(Label(LabelId::MechanismNote, options.language), view.width - 24.0)) {
      lines.push_back(std::move(line));
    }
  }
  view.height += 16.0 * static_cast<double>(lines.size());
  Figure f = FrameFigure(view, LabelId::FigureStructure, options.language);
  AddMembers(f, s, view, "member");
  AddSupports(f, s, view);
  if (!mode.empty()) AddMechanism(f, s, view, mode);
  if (marked) {
    AddUnstableMark(f, s, view, mark, options.language);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      FigureLabel line = MakeLabel(lines[k], LabelKind::Note, {}, {}, MustPriority, "unstable-text");
      line.at = {12.0 + LabelTextWidth(lines[k]) / 2.0, frameHeight - 4.0 + 16.0 * static_cast<double>(k)};
      f.labels.push_back(std::move(line));
    }
  }
  if (numbered) AddMemberNumbers(f, s, view);
  AddDimensions(f, s, view);
  AddMemberLoads(f, s, view, options);
  AddNodalLoads(f, s, view, options);
  if (numbered) {
    AddNodes(f, s, view);
  } else {
    for (int n = 1; n <= s.NodeCount; ++n) {
      f.shapes.push_back({ShapeKind::Circle, {NodeAt(s, view, n)}, "joint", 0, 2.5});
    }
    // Numbers asked for on a crowded frame: every step-th, where there is room.
    if (options.numbers) AddNumberLabels(f, s, view, options.labels == LabelChoice::Every, true);
  }
  f.memberAxes = MemberBarriers(s, view);
  f.barriers = f.memberAxes;
  KeepLabelsOffShapes(f);
  ReserveBandCuts(f, s, view);
  PlaceLabels(f);
  return f;
}

Figure DescribeNumbering(const ModelStore& s, const DrawingOptions& options) {
  const FigureView view = StructureView(s);
  Figure f = FrameFigure(view, LabelId::FigureNumbering, options.language);
  AddMembers(f, s, view, "member faint");
  const int step = NumberingStep(s, view, options.labels == LabelChoice::Every);
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (!NumberedAt(m, s.MemberCount, step)) continue;
    const auto [a, b] = ReadingEnds(s, view, m);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const Point d = length > 0.0 ? Point{(b.x - a.x) / length, (b.y - a.y) / length} : Point{1.0, 0.0};
    FigureLabel label = MakeLabel(Number(m), LabelKind::MemberNumber, {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0},
                                  {d.y, -d.x}, MustPriority, "member-number-text");
    label.member = m;
    label.gap = 2.0;
    f.labels.push_back(std::move(label));
  }
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    f.shapes.push_back({ShapeKind::Circle, {p}, "joint", 0, 2.5});
    if (!NumberedAt(n, s.NodeCount, step)) continue;
    FigureLabel label = MakeLabel(Number(n), LabelKind::NodeNumber, p, {-0.6, -0.8}, MustPriority,
                                  "small node-number");
    label.node = n;
    f.labels.push_back(std::move(label));
  }
  f.memberAxes = MemberBarriers(s, view);
  f.barriers = f.memberAxes;
  ReserveBandCuts(f, s, view);
  PlaceLabels(f);
  return f;
}

Figure DescribeReactions(const ModelStore& s, const DrawingOptions& options) {
  const FigureView view = FrameView(NodeBox(s), FigureMargin + 20.0, MedianMemberLength(s));
  Figure f = FrameFigure(view, LabelId::FigureReactions, options.language);
  AddMembers(f, s, view, "member faint");
  constexpr double Reach = 48.0;
  const double factor = ForceFactor(options.units);
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    // Forces stand outside the frame: the horizontal one on the side away
    // from the node's members, the vertical one below the node.
    const double sideX = FrameSide(s, view, n).x;
    const double outward = std::abs(sideX) > 1.0e-9 ? (sideX > 0.0 ? -1.0 : 1.0)
                                                    : (p.x < view.width / 2.0 ? -1.0 : 1.0);
    // The forces' arrows start beyond a moment's arc, so that the arc
    // covers no arrowhead.
    const bool turning = s.NodeFix(3, n) == 1 &&
                         FieldText(ReactionField, std::abs(s.Reactions(3 * n))) != FieldText(ReactionField, 0.0);
    const double Near = NodeRadius + 2.0 + (turning ? 10.0 : 0.0);
    const double Far = Near + Reach;
    for (int k = 1; k <= 3; ++k) {
      if (s.NodeFix(k, n) != 1) continue;
      const double value = factor * s.Reactions(3 * n - 3 + k);
      // The magnitude as the reaction table prints it; the arrow gives the
      // direction. A reaction that prints as zero is not drawn.
      const std::string text = FieldText(ReactionField, std::isnan(value) ? value : std::abs(value));
      if (text == FieldText(ReactionField, 0.0)) continue;
      const bool drawn = ShowsNumber(text);
      const bool positive = !(value < 0.0);
      const std::string unit(k == 3 ? MomentName(options.units) : ForceName(options.units));
      FigureLabel label;
      if (k == 3) {
        if (drawn) f.shapes.push_back({ShapeKind::MomentArrow, {p}, "reaction", 0, 15.0, positive});
        // Below the node on the side away from the frame, clear of the
        // horizontal force above and the vertical one below.
        label = MakeLabel(text + " " + unit, LabelKind::Reaction, {p.x + outward * 12.0, p.y + 12.0},
                          {outward * 0.8, 0.6}, MustPriority, drawn ? "reaction-text" : "not-drawn");
      } else if (k == 1) {
        const Point nearEnd{p.x + outward * Near, p.y};
        const Point farEnd{p.x + outward * Far, p.y};
        // The arrow points the way the force acts on the node: +x to the right.
        const bool towardsNode = (outward < 0.0) == positive;
        if (drawn) f.shapes.push_back({ShapeKind::Arrow, {towardsNode ? farEnd : nearEnd, towardsNode ? nearEnd : farEnd}, "reaction"});
        label = MakeLabel(text + " " + unit, LabelKind::Reaction, {p.x + outward * (Far - 20.0), p.y},
                          {0.0, -1.0}, MustPriority, drawn ? "reaction-text" : "not-drawn");
      } else {
        const Point nearEnd{p.x, p.y + Near};
        const Point farEnd{p.x, p.y + Far};
        if (drawn) f.shapes.push_back({ShapeKind::Arrow, {positive ? farEnd : nearEnd, positive ? nearEnd : farEnd}, "reaction"});
        label = MakeLabel(text + " " + unit, LabelKind::Reaction, farEnd, {0.0, 1.0},
                          MustPriority, drawn ? "reaction-text" : "not-drawn");
      }
      label.node = n;
      label.freedom = k;
      label.anchor = p;
      label.value = value;
      f.labels.push_back(std::move(label));
    }
  }
  const bool crowded = NumbersCrowd(s, view);
  if (crowded) {
    for (int n = 1; n <= s.NodeCount; ++n) {
      f.shapes.push_back({ShapeKind::Circle, {NodeAt(s, view, n)}, "joint", 0, 2.5});
    }
  } else {
    AddNodes(f, s, view);
  }
  // Numbered circles need no more node numbers.
  if (options.numbers) AddNumberLabels(f, s, view, options.labels == LabelChoice::Every, crowded);
  f.memberAxes = MemberBarriers(s, view);
  f.barriers = f.memberAxes;
  KeepLabelsOffShapes(f);
  ReserveBandCuts(f, s, view);
  PlaceLabels(f);
  return f;
}

}  // namespace planeframe
