#include "report/frame_figures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/member_geometry.h"
#include "model/member_table.h"
#include "report/member_curves.h"
#include "report/svg_canvas.h"

namespace planeframe {

namespace {

using svg::Point;
using svg::View;

// Page units around the frame for loads, supports, labels and ordinates.
constexpr double FigureMargin = 90.0;
constexpr double MaxFrameHeight = 420.0;
constexpr double NodeRadius = 8.0;
// Points of a member's curves: the ends and this many intervals between.
constexpr int CurveIntervals = 20;
// The largest diagram ordinate, page units.
constexpr double MaxOrdinate = 45.0;

// The formats of the results file, for the values written on the figures.
constexpr FieldDescriptor DisplacementField{'F', 1, 12, 8};
constexpr FieldDescriptor ReactionField{'F', 1, 12, 4};
constexpr FieldDescriptor ForceField{'F', 1, 8, 2};
constexpr FieldDescriptor MomentField{'F', 1, 9, 2};
constexpr FieldDescriptor PositionField{'F', 1, 8, 2};

struct Box {
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  bool any = false;

  void Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

Box NodeBox(const ModelStore& s) {
  Box box;
  for (int n = 1; n <= s.NodeCount; ++n) box.Add(s.NodeX(n), s.NodeY(n));
  return box;
}

View FrameView(const Box& box) {
  return svg::FitView(box.minX, box.maxX, box.minY, box.maxY, FigureMargin, MaxFrameHeight);
}

Point NodeAt(const ModelStore& s, const View& view, int n) {
  return view.At(s.NodeX(n), s.NodeY(n));
}

int StartNode(const ModelStore& s, int m) { return s.MemberNodes(1, m); }
int EndNode(const ModelStore& s, int m) { return s.MemberNodes(2, m); }

bool ValidNode(const ModelStore& s, int n) { return n >= 1 && n <= s.NodeCount; }

// Unit vector along member m from end i to end j on the page; (1, 0) for a
// member without a drawable length.
Point PageDirection(const ModelStore& s, const View& view, int m) {
  const Point a = NodeAt(s, view, StartNode(s, m));
  const Point b = NodeAt(s, view, EndNode(s, m));
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (!(length > 0.0) || !std::isfinite(length)) return {1.0, 0.0};
  return {(b.x - a.x) / length, (b.y - a.y) / length};
}

std::string Number(int value) { return std::to_string(value); }

// The places taken on a figure by labels and node circles, so that a label
// that would cover one of them is left out: a crowded frame keeps the
// labels placed first, and the tables hold every value.
class Labels {
 public:
  // Takes the place of the text at p whether free or not.
  void Take(Point p, std::string_view text, std::string_view anchor) {
    taken_.push_back(Extent(p, text, anchor));
  }
  void TakeCircle(Point centre, double radius) {
    taken_.push_back({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
  }
  // Takes the place and returns true when nothing stands there yet.
  bool TryTake(Point p, std::string_view text, std::string_view anchor) {
    const Rect r = Extent(p, text, anchor);
    for (const Rect& other : taken_) {
      if (r.left < other.right && other.left < r.right && r.top < other.bottom &&
          other.top < r.bottom) {
        return false;
      }
    }
    taken_.push_back(r);
    return true;
  }

 private:
  struct Rect {
    double left, top, right, bottom;
  };
  // The box of an 11-unit label: about 6.3 units a character (UTF-8
  // continuation bytes take no room of their own).
  static Rect Extent(Point p, std::string_view text, std::string_view anchor) {
    int characters = 0;
    for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
    const double width = 6.3 * characters + 2.0;
    double left = p.x - width / 2.0;
    if (anchor == "start") left = p.x;
    if (anchor == "end") left = p.x - width;
    return {left, p.y - 7.0, left + width, p.y + 7.0};
  }
  std::vector<Rect> taken_;
};

// A label where there is room for it: at p, or else a line above or below.
void Label(std::string& out, Labels& labels, Point p, std::string_view text, std::string_view anchor,
           std::string_view cls) {
  for (double shift : {0.0, -14.0, 14.0, -28.0}) {
    const Point at{p.x, p.y + shift};
    if (labels.TryTake(at, text, anchor)) {
      svg::Text(out, at, text, anchor, cls);
      return;
    }
  }
}

// A label that must be read (a mark of a value not drawn, a message).
void MustLabel(std::string& out, Labels& labels, Point p, std::string_view text,
               std::string_view anchor, std::string_view cls) {
  labels.Take(p, text, anchor);
  svg::Text(out, p, text, anchor, cls);
}

// Whether the joints lie so close on the page that numbered circles would
// cover each other: the nodes are then drawn as dots, numbered where there
// is room.
bool Crowded(const ModelStore& s, const View& view) {
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point a = NodeAt(s, view, StartNode(s, m));
    const Point b = NodeAt(s, view, EndNode(s, m));
    if (std::hypot(b.x - a.x, b.y - a.y) < 4.0 * NodeRadius) return true;
  }
  return false;
}

void DrawMembers(std::string& out, const ModelStore& s, const View& view, std::string_view cls) {
  for (int m = 1; m <= s.MemberCount; ++m) {
    svg::Line(out, NodeAt(s, view, StartNode(s, m)), NodeAt(s, view, EndNode(s, m)), cls);
  }
}

void DrawMemberNumbers(std::string& out, const ModelStore& s, const View& view, Labels& labels) {
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point a = NodeAt(s, view, StartNode(s, m));
    const Point b = NodeAt(s, view, EndNode(s, m));
    const Point mid{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    const std::string text = Number(m);
    if (!labels.TryTake(mid, " " + text + " ", "middle")) continue;
    const double width = 8.0 + 7.0 * static_cast<double>(text.size());
    svg::Rectangle(out, {mid.x - width / 2.0, mid.y - 8.0}, width, 16.0, "member-number");
    svg::Text(out, mid, text, "middle", "label");
  }
}

// Keeps labels off the node circles, before anything is labelled.
void ReserveNodes(const ModelStore& s, const View& view, Labels& labels) {
  if (Crowded(s, view)) return;
  for (int n = 1; n <= s.NodeCount; ++n) labels.TakeCircle(NodeAt(s, view, n), NodeRadius);
}

// Nodes as numbered circles, or, on a crowded frame, as dots numbered where
// there is room.
void DrawNodes(std::string& out, const ModelStore& s, const View& view, Labels& labels) {
  const bool crowded = Crowded(s, view);
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    if (crowded) {
      svg::Circle(out, p, 2.5, "joint");
    } else {
      svg::Circle(out, p, NodeRadius, "node");
      svg::Text(out, p, Number(n), "middle", "label small");
      labels.TakeCircle(p, NodeRadius);
    }
  }
  if (!crowded) return;
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    Label(out, labels, {p.x - 3.0, p.y - 10.0}, Number(n), "end", "label small node-number");
  }
}

// The sum of the unit vectors from node n along its members, on the page:
// where the frame lies as seen from the node.
Point FrameSide(const ModelStore& s, const View& view, int n) {
  Point sum{0.0, 0.0};
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point d = PageDirection(s, view, m);
    if (StartNode(s, m) == n) {
      sum.x += d.x;
      sum.y += d.y;
    } else if (EndNode(s, m) == n) {
      sum.x -= d.x;
      sum.y -= d.y;
    }
  }
  return sum;
}

void Hatch(std::string& out, double y, double halfWidth) {
  svg::Line(out, {-halfWidth, y}, {halfWidth, y}, "ground");
  for (double x = -halfWidth + 4.0; x <= halfWidth + 0.1; x += 6.0) {
    svg::Line(out, {x, y}, {x - 6.0, y + 7.0}, "hatch");
  }
}

// A support symbol drawn with its ground below the node (page +y), turned
// by angle degrees (clockwise on the page) so that the ground lies where
// the symbol needs it.
void DrawSupport(std::string& out, Point at, int u, int v, int r, double angle) {
  std::string transform = "class=\"support\" transform=\"translate(";
  svg::AppendCoordinate(transform, at.x);
  transform += ' ';
  svg::AppendCoordinate(transform, at.y);
  transform += ") rotate(";
  svg::AppendCoordinate(transform, angle);
  transform += ")\"";
  svg::OpenGroup(out, transform);
  const int code = 100 * u + 10 * v + r;
  if (code == 111) {  // fixed: a wall
    svg::Line(out, {-18.0, NodeRadius}, {18.0, NodeRadius}, "wall");
    for (double x = -14.0; x <= 18.1; x += 6.0) {
      svg::Line(out, {x, NodeRadius}, {x - 6.0, NodeRadius + 8.0}, "hatch");
    }
  } else if (code == 110) {  // pin
    const Point triangle[3] = {{0.0, NodeRadius}, {-10.0, 24.0}, {10.0, 24.0}};
    svg::Polygon(out, triangle, "symbol");
    Hatch(out, 24.0, 16.0);
  } else if (code == 10 || code == 100) {  // roller, its surface turned for 100
    const Point triangle[3] = {{0.0, NodeRadius}, {-10.0, 21.0}, {10.0, 21.0}};
    svg::Polygon(out, triangle, "symbol");
    svg::Circle(out, {-5.0, 25.0}, 4.0, "symbol");
    svg::Circle(out, {5.0, 25.0}, 4.0, "symbol");
    Hatch(out, 29.0, 16.0);
  } else if (code == 11 || code == 101) {  // guided: holds the rotation, slides
    svg::Rectangle(out, {-11.0, NodeRadius}, 22.0, 11.0, "symbol");
    svg::Circle(out, {-5.0, 23.0}, 4.0, "symbol");
    svg::Circle(out, {5.0, 23.0}, 4.0, "symbol");
    Hatch(out, 27.0, 16.0);
  } else if (code == 1) {  // rotation only: a clamp round the joint
    svg::Rectangle(out, {-13.0, -13.0}, 26.0, 26.0, "clamp");
  }
  svg::CloseGroup(out);
}

void DrawSupports(std::string& out, const ModelStore& s, const View& view) {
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
    DrawSupport(out, NodeAt(s, view, n), u, v, r, angle);
  }
}

void DrawNodalLoads(std::string& out, const ModelStore& s, const View& view,
                     Labels& labels) {
  constexpr double Reach = 48.0;
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    for (int k = 1; k <= 3; ++k) {
      const double value = s.NodalLoads(3 * n - 3 + k);
      if (value == 0.0) continue;
      const std::string text = svg::ShortNumber(value);
      if (std::isnan(value)) {  // no way to point: the value alone
        MustLabel(out, labels, {p.x + 12.0, p.y - 12.0 * k}, text, "start", "label not-drawn");
        continue;
      }
      if (k == 3) {
        svg::MomentArrow(out, p, 20.0, !(value < 0.0), "load");
        Label(out, labels, {p.x + 22.0, p.y - 22.0}, text + " tf·m", "start", "label load-text");
        continue;
      }
      // The arrow ends at the node, pointing the way of the load.
      const double sign = value < 0.0 ? -1.0 : 1.0;
      const Point d = k == 1 ? Point{sign, 0.0} : Point{0.0, -sign};
      const Point head{p.x - (NodeRadius + 2.0) * d.x, p.y - (NodeRadius + 2.0) * d.y};
      const Point tail{head.x - Reach * d.x, head.y - Reach * d.y};
      svg::Arrow(out, tail, head, "load");
      if (k == 1) {
        Label(out, labels, {tail.x, tail.y - 9.0}, text + " tf", "middle", "label load-text");
      } else {
        Label(out, labels, {tail.x + 5.0, tail.y}, text + " tf", "start", "label load-text");
      }
    }
  }
}

void DrawMemberLoads(std::string& out, const ModelStore& s, const View& view,
                     Labels& labels) {
  constexpr double Reach = 26.0;
  for (int m = 1; m <= s.MemberCount; ++m) {
    const double w = s.MemberUdl(m);
    if (w == 0.0) continue;
    const Point a = NodeAt(s, view, StartNode(s, m));
    const Point b = NodeAt(s, view, EndNode(s, m));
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
      if (std::isfinite(w)) svg::Arrow(out, tail, head, "load");
      if (k == 0) firstTail = tail;
      lastTail = tail;
    }
    svg::Line(out, firstTail, lastTail, "load");
    const std::string text = "w = " + svg::ShortNumber(w) + " tf/m";
    const Point mid{(firstTail.x + lastTail.x) / 2.0, (firstTail.y + lastTail.y) / 2.0};
    if (shift.x != 0.0) {
      Label(out, labels, {mid.x - 8.0, mid.y}, text, "end", "label load-text");
    } else {
      Label(out, labels, {mid.x, mid.y - down * 9.0}, text, "middle", "label load-text");
    }
  }
}

void DrawUnstableMark(std::string& out, const ModelStore& s, const View& view,
                      const UnstableMark& mark, Labels& labels) {
  if (!ValidNode(s, mark.node)) return;
  const Point p = NodeAt(s, view, mark.node);
  svg::Circle(out, p, NodeRadius + 6.0, "unstable open");
  static constexpr const char* FreedomNames[4] = {"", "u", "v", "rotation"};
  if (mark.freedom == 1 || mark.freedom == 2) {
    const Point d = mark.freedom == 1 ? Point{1.0, 0.0} : Point{0.0, -1.0};
    svg::Arrow(out, {p.x + 16.0 * d.x, p.y + 16.0 * d.y}, {p.x + 44.0 * d.x, p.y + 44.0 * d.y},
               "unstable");
    svg::Arrow(out, {p.x - 16.0 * d.x, p.y - 16.0 * d.y}, {p.x - 44.0 * d.x, p.y - 44.0 * d.y},
               "unstable");
  } else if (mark.freedom == 3) {
    svg::MomentArrow(out, p, 24.0, true, "unstable");
  }
  const char* name = mark.freedom >= 1 && mark.freedom <= 3 ? FreedomNames[mark.freedom] : "?";
  // On the side of the node with more room.
  const bool right = p.x < view.width / 2.0;
  MustLabel(out, labels, {p.x + (right ? 18.0 : -18.0), p.y + 22.0},
            std::string("no stiffness against ") + name + " at node " + Number(mark.node),
            right ? "start" : "end", "label unstable-text");
}

// The first text of values that are not drawn to scale, for a mark on the
// figure in their place.
struct Plot {
  bool drawn = true;
  std::string mark;

  void Check(const std::string& text) {
    if (!svg::ShowsNumber(text)) {
      if (drawn) mark = text;
      drawn = false;
    }
  }
  void Check(double value) {
    if (!std::isfinite(value)) Check(svg::ShortNumber(value));
  }
};

}  // namespace

void DrawStructure(std::string& out, const ModelStore& s, const UnstableMark& mark) {
  View view = FrameView(NodeBox(s));
  const bool marked = ValidNode(s, mark.node);
  const double frameHeight = view.height;
  // The message under the frame, in lines that fit the figure's width.
  std::vector<std::string> lines;
  if (marked) {
    constexpr std::size_t LineLength = 90;
    std::string line;
    std::size_t start = 0;
    while (start < mark.message.size()) {
      std::size_t end = mark.message.find(' ', start);
      if (end == std::string_view::npos) end = mark.message.size();
      const std::string_view word = mark.message.substr(start, end - start);
      if (!line.empty() && line.size() + 1 + word.size() > LineLength) {
        lines.push_back(line);
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += word;
      start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    view.height += 16.0 * static_cast<double>(lines.size());
  }
  svg::OpenFigure(out, view, "The structure, its supports and its loads");
  Labels labels;
  ReserveNodes(s, view, labels);
  DrawMembers(out, s, view, "member");
  DrawSupports(out, s, view);
  if (marked) {
    DrawUnstableMark(out, s, view, mark, labels);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      svg::Text(out, {12.0, frameHeight - 4.0 + 16.0 * static_cast<double>(k)}, lines[k], "start",
                "label unstable-text");
    }
  }
  DrawMemberNumbers(out, s, view, labels);
  DrawMemberLoads(out, s, view, labels);
  DrawNodalLoads(out, s, view, labels);
  DrawNodes(out, s, view, labels);
  svg::CloseFigure(out);
}

void DrawDeformedShape(std::string& out, const ModelStore& s) {
  // Members whose ends are drawn to scale, and the curves of all members.
  std::vector<std::vector<Deflection>> curves(static_cast<std::size_t>(s.MemberCount) + 1);
  std::vector<Plot> plots(static_cast<std::size_t>(s.MemberCount) + 1);
  double largest = 0.0;
  for (int m = 1; m <= s.MemberCount; ++m) {
    Plot& plot = plots[m];
    for (int end = 1; end <= 2; ++end) {
      const int n = s.MemberNodes(end, m);
      for (int k = 1; k <= 3; ++k) {
        plot.Check(svg::FieldText(DisplacementField, s.Displacements(3 * n - 3 + k)));
      }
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
  const Box nodes = NodeBox(s);
  const double size = std::max({nodes.maxX - nodes.minX, nodes.maxY - nodes.minY, 0.0});
  double factor = largest > 0.0 && size > 0.0 ? 0.1 * size / largest : 0.0;
  if (!std::isfinite(factor)) factor = 0.0;

  // The displaced points in global axes, and a view that holds them and
  // the frame.
  Box box = nodes;
  std::vector<std::vector<std::pair<double, double>>> global(curves.size());
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (!plots[m].drawn) continue;
    const int i = StartNode(s, m);
    const int j = EndNode(s, m);
    for (int k = 0; k <= CurveIntervals; ++k) {
      const double t = static_cast<double>(k) / CurveIntervals;
      const double x = s.NodeX(i) + t * (s.NodeX(j) - s.NodeX(i));
      const double y = s.NodeY(i) + t * (s.NodeY(j) - s.NodeY(i));
      const Deflection& d = curves[m][k];
      global[m].push_back({x + factor * d.u, y + factor * d.v});
      box.Add(x + factor * d.u, y + factor * d.v);
    }
  }
  View view = FrameView(box);
  view.height += 22.0;
  svg::OpenFigure(out, view, "The deformed shape over the undeformed frame");
  Labels labels;
  DrawMembers(out, s, view, "undeformed");
  for (int m = 1; m <= s.MemberCount; ++m) {
    svg::OpenGroup(out, "class=\"member-deflection\" data-member=\"" + Number(m) + "\"");
    if (plots[m].drawn) {
      std::vector<Point> drawn;
      for (const auto& [x, y] : global[m]) drawn.push_back(view.At(x, y));
      svg::Polyline(out, drawn, "deformed");
    } else {
      const Point a = NodeAt(s, view, StartNode(s, m));
      const Point b = NodeAt(s, view, EndNode(s, m));
      MustLabel(out, labels, {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0 - 12.0}, plots[m].mark, "middle",
                "label not-drawn");
    }
    svg::CloseGroup(out);
  }
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    Label(out, labels, {p.x - 7.0, p.y - 9.0}, Number(n), "end", "label small node-number");
  }
  std::string note;
  if (factor > 0.0) {
    note = "Displacements drawn " + svg::ShortNumber(factor) + " times their size: the largest, " +
           svg::ShortNumber(largest) + " m, as a tenth of the frame's size";
  } else {
    note = "No displacement to draw";
  }
  svg::Text(out, {12.0, view.height - 16.0}, note, "start", "label scale-note");
  svg::CloseFigure(out);
}

namespace {

struct DiagramStyle {
  const char* figureClass;
  const char* name;
  const FieldDescriptor* field;
  // Page side of a positive ordinate: +1 the member's +y side, -1 its -y
  // side (M on the tension side).
  double positiveSide;
};

DiagramStyle StyleOf(Diagram diagram) {
  switch (diagram) {
    case Diagram::Moment: return {"diagram diagram-M", "bending moment M", &MomentField, -1.0};
    case Diagram::Shear: return {"diagram diagram-V", "shear force V", &ForceField, 1.0};
    case Diagram::Axial: break;
  }
  return {"diagram diagram-N", "axial force N", &ForceField, 1.0};
}

double ValueOf(const SectionForces& f, Diagram diagram) {
  switch (diagram) {
    case Diagram::Moment: return f.M;
    case Diagram::Shear: return f.V;
    case Diagram::Axial: break;
  }
  return f.N;
}

const Extreme& ExtremeOf(const MemberExtremes& e, Diagram diagram) {
  switch (diagram) {
    case Diagram::Moment: return e.M;
    case Diagram::Shear: return e.V;
    case Diagram::Axial: break;
  }
  return e.N;
}

struct MemberDiagram {
  std::vector<double> xs;
  std::vector<double> values;
  Plot plot;
};

// Fills the parts of the diagram between the axis and the curve, split
// where the value changes sign, so that each sign has its own colour.
void FillBySign(std::string& out, const std::vector<Point>& axis, const std::vector<Point>& curve,
                const std::vector<double>& values) {
  // The points with the zeros between samples of opposite sign put in.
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
    std::vector<Point> shape;
    for (std::size_t k = first; k <= last; ++k) shape.push_back(stations[k].curve);
    for (std::size_t k = last + 1; k-- > first;) shape.push_back(stations[k].axis);
    svg::Polygon(out, shape, runSign > 0 ? "positive" : "negative");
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

}  // namespace

void DrawDiagram(std::string& out, const ModelStore& s, Diagram diagram) {
  const DiagramStyle style = StyleOf(diagram);
  std::vector<MemberDiagram> members(static_cast<std::size_t>(s.MemberCount) + 1);
  std::vector<MemberExtremes> extremes(members.size());
  double largest = 0.0;
  for (int m = 1; m <= s.MemberCount; ++m) {
    MemberDiagram& d = members[m];
    const double length = MeasureMember(s, m).length;
    extremes[m] = FindMemberExtremes(s, m);
    const Extreme& e = ExtremeOf(extremes[m], diagram);
    for (int k = 0; k <= CurveIntervals; ++k) d.xs.push_back(length * k / CurveIntervals);
    for (double x : {e.xMax, e.xMin}) {
      if (x > 0.0 && x < length) d.xs.push_back(x);
    }
    std::sort(d.xs.begin(), d.xs.end());
    d.xs.erase(std::unique(d.xs.begin(), d.xs.end()), d.xs.end());
    for (double x : d.xs) d.values.push_back(ValueOf(SectionForcesAt(s, m, x), diagram));
    d.plot.Check(svg::FieldText(*style.field, d.values.front()));
    d.plot.Check(svg::FieldText(*style.field, d.values.back()));
    for (double value : d.values) d.plot.Check(value);
    if (!d.plot.drawn) continue;
    for (double value : d.values) largest = std::max(largest, std::abs(value));
  }
  const double ordinate = largest > 0.0 ? MaxOrdinate / largest : 0.0;

  const View view = FrameView(NodeBox(s));

  // The drawn points of every member, and the labels it asks for: interior
  // extremes first, then the end values, each placed where there is room.
  struct Candidate {
    int member;
    int rank;  // 0 interior extreme, 1 end value
    Point at;
    std::string text;
    std::string_view anchor;
    std::string_view cls;
    Point step;  // the way further out, where the first place is taken
  };
  std::vector<std::vector<Point>> axes(members.size()), curves(members.size());
  std::vector<Candidate> candidates;
  std::vector<Point> extremePoints;
  std::vector<int> extremeMembers;
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberDiagram& d = members[m];
    if (!d.plot.drawn) continue;
    const Point a = NodeAt(s, view, StartNode(s, m));
    const Point b = NodeAt(s, view, EndNode(s, m));
    const Point along = PageDirection(s, view, m);
    // The side of a positive ordinate on the page (y down): the member's +y
    // side is a quarter turn counterclockwise from its axis.
    const Point side{along.y * style.positiveSide, -along.x * style.positiveSide};
    const double length = d.xs.back();
    std::vector<Point>& axis = axes[m];
    std::vector<Point>& curve = curves[m];
    for (std::size_t k = 0; k < d.xs.size(); ++k) {
      const double t = length > 0.0 ? d.xs[k] / length : 0.0;
      const Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      axis.push_back(p);
      curve.push_back({p.x + ordinate * d.values[k] * side.x, p.y + ordinate * d.values[k] * side.y});
    }
    // Labels beyond the curve, ends a little inside the member so that those
    // of members meeting at a joint stay apart.
    auto ask = [&](std::size_t k, double inward, std::string text, int rank) {
      const double away = d.values[k] < 0.0 ? -1.0 : 1.0;
      const Point p{curve[k].x + 11.0 * away * side.x + inward * along.x,
                    curve[k].y + 11.0 * away * side.y + inward * along.y};
      // Beside a member that stands up, the text starts at the point.
      const double across = away * side.x;
      const std::string_view anchor = across > 0.5 ? "start" : (across < -0.5 ? "end" : "middle");
      candidates.push_back({m, rank, {p.x - 7.0 * away * side.x, p.y}, std::move(text), anchor,
                            d.values[k] < 0.0 ? "label value negative-text" : "label value",
                            {13.0 * away * side.x, 13.0 * away * side.y}});
    };
    const bool zero = std::all_of(d.values.begin(), d.values.end(), [](double v) { return v == 0.0; });
    if (zero) {
      ask(d.xs.size() / 2, 0.0, svg::FieldText(*style.field, 0.0), 1);
      continue;
    }
    const std::string front = svg::FieldText(*style.field, d.values.front());
    const std::string back = svg::FieldText(*style.field, d.values.back());
    ask(0, 10.0 + 3.2 * static_cast<double>(front.size()), front, 1);
    ask(d.xs.size() - 1, -10.0 - 3.2 * static_cast<double>(back.size()), back, 1);
    if (s.MemberUdl(m) == 0.0) continue;
    const Extreme& e = ExtremeOf(extremes[m], diagram);
    for (double x : {e.xMax, e.xMin}) {
      if (!(x > 0.0 && x < length)) continue;
      const auto at = std::find(d.xs.begin(), d.xs.end(), x);
      if (at == d.xs.end()) continue;
      const std::size_t k = static_cast<std::size_t>(at - d.xs.begin());
      extremePoints.push_back(curve[k]);
      extremeMembers.push_back(m);
      ask(k, 0.0,
          svg::FieldText(*style.field, d.values[k]) + " at x = " + svg::FieldText(PositionField, x),
          0);
    }
  }
  Labels labels;
  // Marks of members not drawn come first: they must be read.
  std::vector<Point> markAt(members.size());
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (members[m].plot.drawn) continue;
    const Point a = NodeAt(s, view, StartNode(s, m));
    const Point b = NodeAt(s, view, EndNode(s, m));
    markAt[m] = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0 - 12.0};
    labels.Take(markAt[m], members[m].plot.mark, "middle");
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& x, const Candidate& y) { return x.rank < y.rank; });
  std::vector<std::vector<const Candidate*>> shown(members.size());
  for (Candidate& c : candidates) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (labels.TryTake(c.at, c.text, c.anchor)) {
        shown[c.member].push_back(&c);
        break;
      }
      c.at = {c.at.x + c.step.x, c.at.y + c.step.y};
    }
  }

  svg::OpenFigure(out, view, std::string("Diagram of the ") + style.name);
  svg::OpenGroup(out, std::string("class=\"") + style.figureClass + "\"");
  DrawMembers(out, s, view, "axis");
  for (int m = 1; m <= s.MemberCount; ++m) {
    svg::OpenGroup(out, "class=\"member-diagram\" data-member=\"" + Number(m) + "\"");
    if (members[m].plot.drawn) {
      FillBySign(out, axes[m], curves[m], members[m].values);
      svg::Polyline(out, curves[m], "outline");
      for (std::size_t k = 0; k < extremePoints.size(); ++k) {
        if (extremeMembers[k] == m) svg::Circle(out, extremePoints[k], 2.5, "extreme");
      }
      for (const Candidate* c : shown[m]) svg::Text(out, c->at, c->text, c->anchor, c->cls);
    } else {
      svg::Text(out, markAt[m], members[m].plot.mark, "middle", "label not-drawn");
    }
    svg::CloseGroup(out);
  }
  svg::CloseGroup(out);
  for (int n = 1; n <= s.NodeCount; ++n) {
    svg::Circle(out, NodeAt(s, view, n), 2.5, "joint");
  }
  svg::CloseFigure(out);
}

void DrawReactions(std::string& out, const ModelStore& s) {
  const Box box = NodeBox(s);
  const View view = svg::FitView(box.minX, box.maxX, box.minY, box.maxY, FigureMargin + 20.0,
                                 MaxFrameHeight);
  svg::OpenFigure(out, view, "The support reactions");
  Labels labels;
  ReserveNodes(s, view, labels);
  DrawMembers(out, s, view, "member faint");
  static constexpr const char* Names[4] = {"", "Ru = ", "Rv = ", "M = "};
  static constexpr const char* Units[4] = {"", " tf", " tf", " tf·m"};
  constexpr double Near = NodeRadius + 2.0;
  constexpr double Far = Near + 48.0;
  for (int n = 1; n <= s.NodeCount; ++n) {
    const Point p = NodeAt(s, view, n);
    // Forces stand outside the frame: the horizontal one on the side away
    // from the node's members, the vertical one below the node.
    const double sideX = FrameSide(s, view, n).x;
    const double outward = std::abs(sideX) > 1.0e-9 ? (sideX > 0.0 ? -1.0 : 1.0)
                                                    : (p.x < view.width / 2.0 ? -1.0 : 1.0);
    for (int k = 1; k <= 3; ++k) {
      if (s.NodeFix(k, n) != 1) continue;
      const double value = s.Reactions(3 * n - 3 + k);
      const std::string text = svg::FieldText(ReactionField, value);
      const std::string caption = Names[k] + text + Units[k];
      const bool drawn = svg::ShowsNumber(text);
      const std::string_view cls = drawn ? "label reaction-text" : "label not-drawn";
      const bool positive = !(value < 0.0);
      if (k == 3) {
        if (drawn) svg::MomentArrow(out, p, 15.0, positive, "reaction");
        Label(out, labels, {p.x - outward * 20.0, p.y + 22.0}, caption, outward < 0.0 ? "start" : "end", cls);
      } else if (k == 1) {
        const Point nearEnd{p.x + outward * Near, p.y};
        const Point farEnd{p.x + outward * Far, p.y};
        // The arrow points the way the force acts on the node: +x to the right.
        const bool towardsNode = (outward < 0.0) == positive;
        if (drawn) svg::Arrow(out, towardsNode ? farEnd : nearEnd, towardsNode ? nearEnd : farEnd, "reaction");
        Label(out, labels, {p.x + outward * (Far - 4.0), p.y - 11.0}, caption, "middle", cls);
      } else {
        const Point nearEnd{p.x, p.y + Near};
        const Point farEnd{p.x, p.y + Far};
        if (drawn) svg::Arrow(out, positive ? farEnd : nearEnd, positive ? nearEnd : farEnd, "reaction");
        Label(out, labels, {p.x + outward * 6.0, farEnd.y - 2.0}, caption, outward < 0.0 ? "end" : "start", cls);
      }
    }
  }
  DrawNodes(out, s, view, labels);
  svg::CloseFigure(out);
}

}  // namespace planeframe
