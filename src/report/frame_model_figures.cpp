#include "report/frame_model_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "report/figure_view.h"
#include "report/label_placement.h"
#include "report/text_format.h"

namespace planeframe {
namespace {

// Page units round the frame for loads, supports and labels.
constexpr double FigureMargin = 90.0;
constexpr double NodeRadius = 8.0;
constexpr double HingeRadius = 4.5;
// Page units under the frame for a figure's notes, one line each.
constexpr double NoteLine = 18.0;
// Points of a member's curves: about this many intervals over its length.
constexpr int CurveIntervals = 20;
// The largest diagram ordinate, and its share of the distance between two
// parallel members side by side.
constexpr double MaxOrdinate = 45.0;
constexpr double ShareOfGap = 0.42;
// The share of a figure's largest value by which an interior extreme must
// stand out from its member's ends to be written.
constexpr double VisibleShare = 0.02;
// How far along its member an end value's place lies from the joint.
constexpr double EndInset = 16.0;
// The share of a figure's area beyond which its interior extremes' boxes
// cannot all be read: they stand clear of the members' lines, the diagrams
// and one another, mostly round the frame with leaders. On the generator's
// regular frames under uniform beam loads every extreme finds a place up
// to a fifth (5 bays x 3 storeys), and from 0.28 (5 x 4) on some are drawn
// over others; the example models stay under 0.05.
constexpr double ReadableShare = 0.25;
// The longest arrow of a distributed load, and the length of a point
// load's or a nodal load's arrow.
constexpr double LoadReach = 34.0;
constexpr double ForceReach = 44.0;

constexpr double Pi = std::numbers::pi;

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Scale(Point a, double k) { return {k * a.x, k * a.y}; }
double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
// t is not clamped: a value outside 0 to 1 gives a point beyond a or b on the same line.
Point Lerp(Point a, Point b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }
// A zero or non-finite vector gives (0, 0) instead of a division by zero. Callers such as Pen and
// the reaction labels test for that result and choose a direction of their own.
Point Unit(Point a) {
  const double length = std::hypot(a.x, a.y);
  if (!(length > 0.0) || !std::isfinite(length)) return {0.0, 0.0};
  return {a.x / length, a.y / length};
}

// A direction of the global axes (x right, y up) on the page (y down).
Point PageOf(double gx, double gy) { return {gx, -gy}; }

// Takes in the nodes alone. Supports, loads, diagrams and labels reach beyond this box and have to
// find their room in the margin given to FrameView.
FrameBox ModelBox(const FrameModel& model) {
  FrameBox box;
  for (const FrameNode& n : model.nodes) box.Add(n.x, n.y);
  return box;
}

// Node numbers start at 1. The lower bound keeps out 0, which stands for no node in an
// UnstableMark and would otherwise pass the size test and index one place before the first node.
bool ValidModelNode(const FrameModel& model, int n) {
  return n >= 1 && static_cast<std::size_t>(n) <= model.nodes.size();
}

// An invalid number gives the page origin, which looks like an ordinary point, so code that draws
// at a node on its own tests ValidModelNode first.
Point NodePoint(const FrameModel& model, const FigureView& view, int n) {
  if (!ValidModelNode(model, n)) return {0.0, 0.0};
  const FrameNode& node = model.nodes[n - 1];
  return view.At(node.x, node.y);
}

// A member on the page and in global axes.
struct MemberLine {
  Point a, b;        // ends i and j on the page
  Point along;       // page unit vector from i to j
  Point left;        // page unit vector a quarter turn counterclockwise (to the eye) from along
  double length;     // global length
  double c, s;       // global cosine and sine of the axis
  bool backwards;    // read from j to i (typed right to left, or downwards)
};

// m counts from 1 and is not checked here; callers with a member number taken from a load test its
// range before they call. An end with an invalid node leaves dx and dy at 0, so the member counts
// as having no length.
MemberLine LineOf(const FrameModel& model, const FigureView& view, int m) {
  const FrameMember& member = model.members[m - 1];
  MemberLine line{};
  line.a = NodePoint(model, view, member.i);
  line.b = NodePoint(model, view, member.j);
  double dx = 0.0, dy = 0.0;
  if (ValidModelNode(model, member.i) && ValidModelNode(model, member.j)) {
    dx = model.nodes[member.j - 1].x - model.nodes[member.i - 1].x;
    dy = model.nodes[member.j - 1].y - model.nodes[member.i - 1].y;
  }
  line.length = std::hypot(dx, dy);
  // A member without length is given the direction of global x, so that along and left stay unit
  // vectors and nothing is divided by zero.
  line.c = line.length > 0.0 ? dx / line.length : 1.0;
  line.s = line.length > 0.0 ? dy / line.length : 0.0;
  line.along = PageOf(line.c, line.s);
  // Page y runs downwards, so a quarter turn to the left of (x, y) is (y, -x). A beam from left to
  // right has along (1, 0) and left (0, -1), which is up on the page; a column typed upwards has
  // along (0, -1) and left (-1, 0).
  line.left = {line.along.y, -line.along.x};
  // A member from x = 6 to x = 0 is backwards, and so is a vertical one typed from top to bottom.
  // Drawing code then swaps the ends or reverses its points, so that the figure reads from left to
  // right and upwards however the member was typed.
  line.backwards = dx < 0.0 || (dx == 0.0 && dy < 0.0);
  return line;
}

// The point at x from end i on the page.
Point PointAlong(const MemberLine& line, double x) {
  // x is in model units and is divided by the global length, not the page length: x = 1.5 on a
  // member of length 6 lies a quarter of the way from a to b. A member without length gives its
  // end i.
  return Lerp(line.a, line.b, line.length > 0.0 ? x / line.length : 0.0);
}

// For every node (index n - 1), the sum of the page unit vectors from node n
// along its members, each added in the order of the members: where the
// frame lies as seen from the node. One pass over the members, so that a
// frame of many supports costs no more than one of few.
std::vector<Point> ModelFrameSides(const FrameModel& model, const FigureView& view) {
  std::vector<Point> sums(model.nodes.size(), Point{0.0, 0.0});
  for (std::size_t m = 1; m <= model.members.size(); ++m) {
    const FrameMember& member = model.members[m - 1];
    const bool atI = ValidModelNode(model, member.i), atJ = ValidModelNode(model, member.j) && member.j != member.i;
    if (!atI && !atJ) continue;
    const MemberLine line = LineOf(model, view, static_cast<int>(m));
    if (atI) sums[member.i - 1] = Add(sums[member.i - 1], line.along);
    if (atJ) sums[member.j - 1] = Add(sums[member.j - 1], Scale(line.along, -1.0));
  }
  return sums;
}

// The segments must come from the same view as the shapes, or they would not lie on the drawn
// members. They follow the undeformed axes, in the deformed figure as well.
std::vector<LabelBarrier> ModelBarriers(const FrameModel& model, const FigureView& view) {
  std::vector<LabelBarrier> barriers;
  for (const FrameMember& member : model.members) {
    barriers.push_back({NodePoint(model, view, member.i), NodePoint(model, view, member.j)});
  }
  return barriers;
}

// The anchor starts out equal to the target. Callers replace it where the text stands at one point
// but belongs to another, as with a load whose text is at the arrow's tail. Gap, member, node,
// freedom and value are left for the caller to set.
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

Figure OpenFigure(const FigureView& view, std::string title, std::string style) {
  Figure f;
  f.width = view.width;
  f.height = view.height;
  f.title = std::move(title);
  f.style = std::move(style) + FigureShapeStyle(view);
  return f;
}

// Notes under the frame, one line each, in a strip added to the figure and
// kept free of other labels.
void AddNotes(Figure& f, const std::vector<std::pair<std::string, std::string>>& notes) {
  if (notes.empty()) return;
  // The strip begins at the present bottom edge, so a second call stacks its notes under the
  // first. Two notes add 2 * 18 + 4 = 40 page units, with their centres 9 and 27 below the old
  // edge.
  const double top = f.height;
  f.height += NoteLine * static_cast<double>(notes.size()) + 4.0;
  f.keepOuts.push_back({0.0, top, f.width, f.height});
  for (std::size_t k = 0; k < notes.size(); ++k) {
    FigureLabel note = MakeLabel(notes[k].first, LabelKind::Note, {}, {}, MustPriority, notes[k].second);
    // The position is the centre of the text, so half its width is added to make the line start 8
    // units from the figure's left edge.
    note.at = {8.0 + LabelTextWidth(note.text) / 2.0, top + NoteLine * (static_cast<double>(k) + 0.5)};
    note.anchor = note.target = note.at;
    // Shown as PlaceLabels shows a note, for a figure whose labels are
    // placed already.
    note.shown = true;
    note.width = LabelTextWidth(note.text);
    note.height = LabelHeight;
    f.labels.push_back(std::move(note));
  }
}

// Whether the joints lie so close on the page that numbered circles would
// cover each other, or the members are too many to number.
bool Crowded(const FrameModel& model, const FigureView& view) {
  constexpr std::size_t MostNumberedMembers = 40;
  if (model.members.size() > MostNumberedMembers) return true;
  for (std::size_t m = 1; m <= model.members.size(); ++m) {
    const MemberLine line = LineOf(model, view, static_cast<int>(m));
    // The limit is 32 page units: two circles of radius 8 take 16 of them and 16 remain for the
    // member between. Only joints linked by a member are compared, and a single short member makes
    // the whole frame crowded.
    if (std::hypot(line.b.x - line.a.x, line.b.y - line.a.y) < 4.0 * NodeRadius) return true;
  }
  return false;
}

// The points go in reading order, from left to right or upwards, and the shape carries the
// member's number. The style tells a full member from the faint ones behind loads and reactions.
void AddModelMembers(Figure& f, const FrameModel& model, const FigureView& view, const char* style) {
  for (std::size_t m = 1; m <= model.members.size(); ++m) {
    const MemberLine line = LineOf(model, view, static_cast<int>(m));
    f.shapes.push_back({ShapeKind::Line, line.backwards ? std::vector<Point>{line.b, line.a}
                                                        : std::vector<Point>{line.a, line.b},
                        style, static_cast<int>(m)});
  }
}

void AddJoints(Figure& f, const FrameModel& model, const FigureView& view) {
  for (std::size_t n = 1; n <= model.nodes.size(); ++n) {
    // The 0 stands where a member's number would, since a joint belongs to no single member; 2.5
    // is the dot's radius.
    f.shapes.push_back({ShapeKind::Circle, {NodePoint(model, view, static_cast<int>(n))}, "joint", 0, 2.5});
  }
}

// Nodes as numbered circles, or, on a crowded frame, as dots whose numbers
// are labels placed where there is room.
void AddNumberedNodes(Figure& f, const FrameModel& model, const FigureView& view, bool crowded) {
  for (std::size_t k = 1; k <= model.nodes.size(); ++k) {
    const int n = static_cast<int>(k);
    const Point p = NodePoint(model, view, n);
    if (crowded) {
      f.shapes.push_back({ShapeKind::Circle, {p}, "joint", 0, 2.5});
      // The direction (-0.6, -0.8) is a unit vector to the upper left on the page. Priority 3
      // instead of MustPriority lets the number give way where there is no room.
      FigureLabel label = MakeLabel(std::to_string(n), LabelKind::NodeNumber, p, {-0.6, -0.8}, 3,
                                    "small node-number");
      label.node = n;
      f.labels.push_back(std::move(label));
      continue;
    }
    f.shapes.push_back({ShapeKind::Circle, {p}, "node", 0, NodeRadius});
    // The circle's square is kept free, so that load texts and values do not cover the number
    // inside it.
    f.keepOuts.push_back({p.x - NodeRadius, p.y - NodeRadius, p.x + NodeRadius, p.y + NodeRadius});
    FigureLabel label = MakeLabel(std::to_string(n), LabelKind::Note, p, {0.0, 0.0}, MustPriority, "small");
    label.node = n;
    // The number is centred in its circle here, with no direction to move in, because it would
    // mean nothing away from the circle.
    label.at = p;
    f.labels.push_back(std::move(label));
  }
}

void AddMemberNumbers(Figure& f, const FrameModel& model, const FigureView& view, bool crowded) {
  for (std::size_t k = 1; k <= model.members.size(); ++k) {
    const int m = static_cast<int>(k);
    const MemberLine line = LineOf(model, view, m);
    // Reading direction, not typed direction: the vector built from it below points to its left,
    // so the number stands above a beam whichever end was typed first. Temperature texts use the
    // opposite side, which keeps the two apart.
    const Point read = line.backwards ? Scale(line.along, -1.0) : line.along;
    FigureLabel label = MakeLabel(std::to_string(m), LabelKind::MemberNumber, Lerp(line.a, line.b, 0.5),
                                  {read.y, -read.x}, crowded ? 3 : MustPriority, "member-number-text");
    label.member = m;
    label.gap = 3.0;
    f.labels.push_back(std::move(label));
  }
}

// The numbers asked for by ModelFigureOptions::numbers on a figure other
// than the structure: member numbers beside each member's middle, node
// numbers (when nodes) beside each joint, all below the values.
void AddModelNumberLabels(Figure& f, const FrameModel& model, const FigureView& view, bool nodes) {
  constexpr int NumberPriority = 3;
  for (std::size_t k = 1; k <= model.members.size(); ++k) {
    const int m = static_cast<int>(k);
    const MemberLine line = LineOf(model, view, m);
    const Point read = line.backwards ? Scale(line.along, -1.0) : line.along;
    FigureLabel label = MakeLabel(std::to_string(m), LabelKind::MemberNumber, Lerp(line.a, line.b, 0.5),
                                  {read.y, -read.x}, NumberPriority, "small member-number-text");
    label.member = m;
    label.gap = 2.0;
    f.labels.push_back(std::move(label));
  }
  if (!nodes) return;
  for (std::size_t k = 1; k <= model.nodes.size(); ++k) {
    const int n = static_cast<int>(k);
    FigureLabel label = MakeLabel(std::to_string(n), LabelKind::NodeNumber, NodePoint(model, view, n), {-0.6, -0.8},
                                  NumberPriority, "small node-number");
    label.node = n;
    label.gap = 3.0;
    f.labels.push_back(std::move(label));
  }
}

// A support symbol's points, drawn with its ground below the node (page +y)
// and turned so that the ground lies in the page direction given.
struct Pen {
  // Held by reference: the pen appends its shapes to this figure and must not outlive it.
  Figure& f;
  Point at;
  double c, s;
  Pen(Figure& figure, Point node, Point ground) : f(figure), at(node) {
    // The turn that takes (0, 1) to ground: (-sin, cos) = ground.
    const Point g = Unit(ground);
    // With c = g.y and s = -g.x, P(0, 1) is the node plus g, so a symbol's positive y runs towards
    // the ground. For ground (1, 0), c is 0 and s is -1, and P(0, 8) lies 8 units to the right of
    // the node.
    c = g.y;
    s = -g.x;
    // Without a direction the symbol stands upright. Leaving c and s both at 0 would shrink it to
    // a point on the node.
    if (g.x == 0.0 && g.y == 0.0) c = 1.0, s = 0.0;
  }
  Point P(double x, double y) const { return {at.x + c * x - s * y, at.y + s * x + c * y}; }
  void Line(std::vector<Point> points, const char* style) const {
    for (Point& p : points) p = P(p.x, p.y);
    f.shapes.push_back({ShapeKind::Line, std::move(points), style});
  }
  void Polygon(std::vector<Point> points, const char* style) const {
    for (Point& p : points) p = P(p.x, p.y);
    f.shapes.push_back({ShapeKind::Area, std::move(points), style});
  }
  void Circle(Point centre, double radius, const char* style) const {
    f.shapes.push_back({ShapeKind::Circle, {P(centre.x, centre.y)}, style, 0, radius});
  }
  // Draws the ground line at y and short strokes that run 6 units back and 7 away from the node. A
  // half width of 16 gives strokes at -12, -6, 0, 6 and 12. The 0.1 in the loop keeps a stroke
  // that falls on the end of the line from being lost to rounding.
  void Hatch(double y, double halfWidth) const {
    Line({{-halfWidth, y}, {halfWidth, y}}, "support ground");
    for (double x = -halfWidth + 4.0; x <= halfWidth + 0.1; x += 6.0) {
      Line({{x, y}, {x - 6.0, y + 7.0}}, "support hatch");
    }
  }
};

// The support's axes on the page: u turned counterclockwise by the angle
// from global x, v a quarter turn further.
struct SupportAxes {
  Point u, v;
};
SupportAxes AxesOf(const FrameNode& node) {
  // The support angle is in degrees. At 0, u is (1, 0) and v is (0, -1), right and up on the page;
  // at 30, u is about (0.87, -0.5) and v about (-0.5, -0.87).
  const double radians = node.supportAngle * Pi / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  return {PageOf(c, s), PageOf(-s, c)};
}

// Of +axis and -axis, the page direction that points away from the frame
// (the ground of a symbol goes there); -axis when neither does.
Point AwayFromFrame(Point axis, Point side) {
  // The limit 0.5 is the cosine of 60 degrees: +axis is taken only when the frame lies within 60
  // degrees of -axis. With v = (0, -1) and a column rising from the node, the ground is (0, 1),
  // below it; with a column hanging from the node it is (0, -1), above it. A side of zero length
  // gives -axis.
  const Point unitSide = Unit(side);
  return Dot(unitSide, Scale(axis, -1.0)) > 0.5 ? axis : Scale(axis, -1.0);
}

// Draws one symbol for the combination of fixed freedoms, then adds a spring symbol for each
// freedom held by a spring. The chain of tests goes from the most restrained case to the least,
// and its order matters: the later branches rely on the earlier ones having taken the fuller
// combinations. side is the sum from ModelFrameSide, which decides where the ground goes.
void AddSupport(Figure& f, const FrameNode& node, Point p, Point side) {
  const SupportAxes axes = AxesOf(node);
  const bool u = node.support[0].restraint == Restraint::Fixed;
  const bool v = node.support[1].restraint == Restraint::Fixed;
  const bool r = node.support[2].restraint == Restraint::Fixed;
  if (u && v && r) {  // fixed: a wall behind the members
    Point ground{0.0, 1.0};
    // The wall follows the page's axes and not the support angle. A cantilever running to the
    // right has side (1, 0) and gets its wall on the left; a frame that lies mostly below the node
    // gets it above. A tie between x and y is settled vertically, and a side of zero leaves the
    // wall below.
    if (std::abs(side.x) > std::abs(side.y)) {
      ground = {side.x > 0.0 ? -1.0 : 1.0, 0.0};
    } else if (side.y > 0.0) {
      ground = {0.0, -1.0};
    }
    const Pen pen(f, p, ground);
    pen.Line({{-18.0, NodeRadius}, {18.0, NodeRadius}}, "support wall");
    for (double x = -14.0; x <= 18.1; x += 6.0) pen.Line({{x, NodeRadius}, {x - 6.0, NodeRadius + 8.0}}, "support hatch");
  } else if (u && v) {  // pin
    // Both translations are held, so either axis could carry the symbol; v is used, which puts the
    // ground below an unturned support under a frame.
    const Pen pen(f, p, AwayFromFrame(axes.v, side));
    pen.Polygon({{0.0, NodeRadius}, {-10.0, 24.0}, {10.0, 24.0}}, "support symbol pin");
    pen.Hatch(24.0, 16.0);
  } else if ((u || v) && !r) {  // roller: its surface across the fixed axis
    // The ground lies along the axis that is held, so the surface runs along the free one. A
    // support that holds u alone is therefore drawn lying on its side.
    const Pen pen(f, p, AwayFromFrame(v ? axes.v : axes.u, side));
    pen.Polygon({{0.0, NodeRadius}, {-10.0, 21.0}, {10.0, 21.0}}, "support symbol roller");
    // The wheels fill the space between triangle and ground: centres at 25 with radius 4 reach
    // from 21, the triangle's base, to 29, where the hatching begins. Change these numbers
    // together.
    pen.Circle({-5.0, 25.0}, 4.0, "support symbol");
    pen.Circle({5.0, 25.0}, 4.0, "support symbol");
    pen.Hatch(29.0, 16.0);
  } else if (u || v) {  // guided: holds the rotation, slides
    const Pen pen(f, p, AwayFromFrame(v ? axes.v : axes.u, side));
    // A block from 8 to 19 in place of the triangle shows that the rotation is held. The wheels
    // then span 19 to 27, and the hatching starts at 27.
    pen.Polygon({{-11.0, NodeRadius}, {11.0, NodeRadius}, {11.0, NodeRadius + 11.0}, {-11.0, NodeRadius + 11.0}},
                "support symbol guided");
    pen.Circle({-5.0, 23.0}, 4.0, "support symbol");
    pen.Circle({5.0, 23.0}, 4.0, "support symbol");
    pen.Hatch(27.0, 16.0);
  } else if (r) {  // rotation only: a clamp round the joint
    const Pen pen(f, p, axes.v.x == 0.0 && axes.v.y == 0.0 ? Point{0.0, 1.0} : Scale(axes.v, -1.0));
    // A square of 26 units centred on the joint, turned with the support angle. It has no hatching
    // because no translation is fixed in this branch.
    pen.Polygon({{-13.0, -13.0}, {13.0, -13.0}, {13.0, 13.0}, {-13.0, 13.0}}, "support clamp");
  }
  // Springs: a zigzag along a translation's axis to the ground, a spiral
  // round the joint for the rotation.
  for (int k = 0; k < 2; ++k) {
    // This runs apart from the chain above, so a node may show a fixed symbol on one axis and a
    // spring on the other. k counts freedoms from 0: 0 is u and 1 is v.
    if (node.support[k].restraint != Restraint::Spring) continue;
    const Point axis = k == 0 ? axes.u : axes.v;
    const Pen pen(f, p, AwayFromFrame(axis, side));
    std::vector<Point> zigzag{{0.0, NodeRadius}, {0.0, NodeRadius + 5.0}};
    constexpr int Teeth = 6;
    // The teeth alternate between -6 and 6 at distances 16, 20, 24, 28, 32 and 36 from the node.
    // The line returns to the middle at 40 and ends at 44, where the hatching starts.
    for (int t = 0; t < Teeth; ++t) zigzag.push_back({t % 2 == 0 ? -6.0 : 6.0, NodeRadius + 8.0 + 4.0 * t});
    zigzag.push_back({0.0, NodeRadius + 8.0 + 4.0 * Teeth});
    zigzag.push_back({0.0, NodeRadius + 12.0 + 4.0 * Teeth});
    pen.Line(std::move(zigzag), "support spring");
    pen.Hatch(NodeRadius + 12.0 + 4.0 * Teeth, 12.0);
  }
  if (node.support[2].restraint == Restraint::Spring) {
    std::vector<Point> spiral;
    constexpr int Steps = 36;
    for (int t = 0; t <= Steps; ++t) {
      // One and a half turns in 36 steps, while the radius grows from 11 to 19 and so stays clear
      // of the node's circle.
      const double turn = 1.5 * 2.0 * Pi * t / Steps;
      const double radius = NodeRadius + 3.0 + 8.0 * t / Steps;
      // The sine is subtracted because page y runs downwards; the spiral then turns
      // counterclockwise to the eye.
      spiral.push_back({p.x + radius * std::cos(turn), p.y - radius * std::sin(turn)});
    }
    f.shapes.push_back({ShapeKind::Line, std::move(spiral), "support spring"});
  }
}

void AddModelSupports(Figure& f, const FrameModel& model, const FigureView& view) {
  const std::vector<Point> sides = ModelFrameSides(model, view);
  for (std::size_t k = 1; k <= model.nodes.size(); ++k) {
    const int n = static_cast<int>(k);
    const FrameNode& node = model.nodes[k - 1];
    bool any = false;
    for (const FreedomSupport& s : node.support) any = any || s.restraint != Restraint::Free;
    if (any) AddSupport(f, node, NodePoint(model, view, n), sides[k - 1]);
  }
}

// A moment hinge: an open circle on the member just inside its end.
void AddHinges(Figure& f, const FrameModel& model, const FigureView& view) {
  for (std::size_t k = 1; k <= model.members.size(); ++k) {
    const int m = static_cast<int>(k);
    const FrameMember& member = model.members[k - 1];
    const MemberLine line = LineOf(model, view, m);
    for (int end = 0; end < 2; ++end) {
      if (member.releases[end] != EndRelease::Hinge) continue;
      // 8 + 4.5 + 1.5 = 14 page units from the joint to the hinge's centre, which leaves 1.5
      // between the hinge and the node's circle. At end j the same distance is measured backwards
      // along the member.
      const double inset = NodeRadius + HingeRadius + 1.5;
      const Point centre = end == 0 ? Add(line.a, Scale(line.along, inset)) : Add(line.b, Scale(line.along, -inset));
      f.shapes.push_back({ShapeKind::Circle, {centre}, "hinge", m, HingeRadius});
      f.keepOuts.push_back({centre.x - HingeRadius, centre.y - HingeRadius, centre.x + HingeRadius,
                            centre.y + HingeRadius});
    }
  }
}

void AddMechanismMark(Figure& f, const FrameModel& model, const FigureView& view, const UnstableMark& mark,
                      Language language) {
  // A mark with node 0, the default, ends here and draws nothing. The freedom is not checked: one
  // outside 1 to 3 still gets the circle and a text with a question mark for the freedom's name.
  if (!ValidModelNode(model, mark.node)) return;
  const Point p = NodePoint(model, view, mark.node);
  const SupportAxes axes = AxesOf(model.nodes[mark.node - 1]);
  f.shapes.push_back({ShapeKind::Circle, {p}, "unstable open", 0, NodeRadius + 6.0});
  if (mark.freedom == 1 || mark.freedom == 2) {
    const Point d = mark.freedom == 1 ? axes.u : axes.v;
    // The two arrows point both ways along the support's own axis, since the node can move either
    // way. They run from 16 to 44 units, starting just outside the ring of radius 8 + 6 = 14.
    f.shapes.push_back({ShapeKind::Arrow, {Add(p, Scale(d, 16.0)), Add(p, Scale(d, 44.0))}, "unstable"});
    f.shapes.push_back({ShapeKind::Arrow, {Add(p, Scale(d, -16.0)), Add(p, Scale(d, -44.0))}, "unstable"});
  } else if (mark.freedom == 3) {
    f.shapes.push_back({ShapeKind::MomentArrow, {p}, "unstable", 0, 24.0, true});
  }
  static constexpr LabelId FreedomNames[3] = {LabelId::FreedomU, LabelId::FreedomV, LabelId::FreedomRotation};
  const std::string_view name =
      mark.freedom >= 1 && mark.freedom <= 3 ? Label(FreedomNames[mark.freedom - 1], language) : "?";
  // This text names the freedom and the node in the page's language; mark.message is not used here
  // but goes into the notes under the frame.
  FigureLabel label = MakeLabel(Fill(Label(LabelId::NoStiffnessAgainst, language), {name, std::to_string(mark.node)}),
                                LabelKind::Mark, p, {0.5, 1.0}, MustPriority, "unstable-text");
  label.node = mark.node;
  label.gap = 14.0;
  f.labels.push_back(std::move(label));
}

// The message in lines that fit the figure's width.
std::vector<std::string> MessageLines(std::string_view message, double width) {
  // Allows 6.5 page units for a character after a margin of 24, and never fewer than 30
  // characters. A figure 414 wide gives (414 - 24) / 6.5 = 60. The count is of bytes, as size()
  // gives them.
  const std::size_t lineLength = static_cast<std::size_t>(std::max(30.0, (width - 24.0) / 6.5));
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find(' ', start);
    if (end == std::string_view::npos) end = message.size();
    const std::string_view word = message.substr(start, end - start);
    // The 1 is the space before the word. A word longer than the whole line is not split but gets
    // a line to itself, because the test needs a line that already has text. An empty message
    // gives no lines, and AddNotes then adds no strip.
    if (!line.empty() && line.size() + 1 + word.size() > lineLength) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// ---- Loads ----

// The page direction of a load's positive sense on member line.
Point PageLoadDirection(LoadDirection direction, const MemberLine& line) {
  switch (direction) {
    case LoadDirection::GlobalX: return {1.0, 0.0};
    // Positive global y is up, which is negative on the page, so a downward load in this direction
    // has a negative value.
    case LoadDirection::GlobalY: return {0.0, -1.0};
    case LoadDirection::LocalX: return line.along;
    // The same vector as line.left. It follows the typed direction from i to j, not the reading
    // direction, because the sign of a local load depends on how the member was typed.
    case LoadDirection::LocalY: return {line.along.y, -line.along.x};
  }
  return {0.0, -1.0};
}

// The offset that keeps a load's arrows off a member they run along.
Point OffsetFromMember(Point loadDirection, const MemberLine& line) {
  // Below 0.5 the load stands at more than 60 degrees to the member and its arrows are clear of it
  // already. A vertical load on a beam gives 0 and stays on the axis; a horizontal load on the
  // same beam gives 1 and is moved 10 units upwards.
  if (std::abs(Dot(loadDirection, line.along)) < 0.5) return {0.0, 0.0};
  const Point side = line.left;
  // Above a beam, left of a column, as the reader sees it.
  return Scale(side.y <= 0.0 ? side : Scale(side, -1.0), 10.0);
}

// Draws the loads of one case into a figure, a shape and its text together. It keeps references to
// the figure, model, view and options, so it must not outlive them. Force and moment texts give
// magnitudes, as the arrow shows the sense, while label.value keeps the signed number in display
// units.
struct LoadPainter {
  Figure& f;
  const FrameModel& model;
  const FigureView& view;
  const ModelFigureOptions& o;

  std::string Force(double value) const { return ModelNumber(std::abs(value)) + " " + o.units.force; }
  std::string Moment(double value) const { return ModelNumber(std::abs(value)) + " " + o.units.Moment(); }
  std::string_view Word(LabelId id) const { return Label(id, o.language); }

  // A force arrow whose head is at head, pointing along the page unit
  // vector d, labelled beyond its tail.
  void ForceArrow(Point head, Point d, double reach, std::string text, double value, int member, int node,
                  int freedom, Point anchor) {
    // The head is given and the tail follows from it. With the head at (100, 50), d = (0, 1) and a
    // reach of 44, the tail is at (100, 6), and the text is sent on upwards from there.
    const Point tail = Add(head, Scale(d, -reach));
    f.shapes.push_back({ShapeKind::Arrow, {tail, head}, "load", member});
    FigureLabel label = MakeLabel(std::move(text), LabelKind::Load, tail, Scale(d, -1.0), MustPriority, "load-text");
    label.member = member;
    label.node = node;
    label.freedom = freedom;
    label.anchor = anchor;
    label.value = value;
    f.labels.push_back(std::move(label));
  }

  void MomentArrow(Point at, double value, std::string text, int member, int node) {
    // The last field is the sense of turning, true for a positive moment. The text's target, 13
    // right and 13 up, is about 18.4 from the centre, just outside the arrow's radius of 18.
    f.shapes.push_back({ShapeKind::MomentArrow, {at}, "load", member, 18.0, !(value < 0.0)});
    FigureLabel label = MakeLabel(std::move(text), LabelKind::Load, Add(at, {13.0, -13.0}), {0.7, -0.7},
                                  MustPriority, "load-text");
    label.member = member;
    label.node = node;
    label.freedom = 3;
    label.anchor = at;
    label.value = value;
    f.labels.push_back(std::move(label));
  }

  void Nodal(const NodalLoad& load) {
    if (!ValidModelNode(model, load.node)) return;
    const Point p = NodePoint(model, view, load.node);
    const double factor = o.units.forceFactor;
    // Nodal forces act along the global axes even at a turned support, so AxesOf is not used here.
    const double values[2] = {factor * load.fx, factor * load.fy};
    for (int k = 0; k < 2; ++k) {
      if (values[k] == 0.0 || !std::isfinite(values[k])) continue;
      const double sign = values[k] < 0.0 ? -1.0 : 1.0;
      const Point d = Scale(k == 0 ? Point{1.0, 0.0} : Point{0.0, -1.0}, sign);
      // The head stops 10 units short of the node's centre, on the side the force comes from. For
      // fy = -20 on the page, d is (0, 1), the head is 10 above the node and the tail 54 above it.
      // A force in x and one in y get an arrow each, with freedoms 1 and 2.
      ForceArrow(Add(p, Scale(d, -(NodeRadius + 2.0))), d, ForceReach, Force(values[k]), values[k], 0, load.node,
                 k + 1, p);
    }
    // A moment takes the force factor as well; the length in its unit is not converted.
    const double moment = factor * load.moment;
    if (moment != 0.0 && std::isfinite(moment)) MomentArrow(p, moment, Moment(moment), 0, load.node);
  }

  void PointForce(const MemberLoad& load, const MemberLine& line, int m) {
    const double value = o.units.forceFactor * load.start;
    if (value == 0.0 || !std::isfinite(value)) return;
    const Point at = PointAlong(line, load.from);
    const Point direction = PageLoadDirection(load.direction, line);
    const Point d = Scale(direction, value < 0.0 ? -1.0 : 1.0);
    // The head stays 2 units short of the line it points at. The offset uses the load's positive
    // direction and not d, but the side it gives is the same for either sign.
    const Point head = Add(Add(at, OffsetFromMember(direction, line)), Scale(d, -2.0));
    ForceArrow(head, d, ForceReach, Fill(Word(LabelId::PointLoadText), {ModelNumber(std::abs(value)), o.units.force}),
               value, m, 0, 0, at);
  }

  void PointMoment(const MemberLoad& load, const MemberLine& line, int m) {
    const double value = o.units.forceFactor * load.start;
    if (value == 0.0 || !std::isfinite(value)) return;
    const Point at = PointAlong(line, load.from);
    // The dot marks where the moment acts, since the curved arrow only surrounds that place.
    f.shapes.push_back({ShapeKind::Circle, {at}, "load-point", m, 2.5});
    MomentArrow(at, value, Fill(Word(LabelId::PointMomentText), {ModelNumber(std::abs(value)), o.units.Moment()}), m, 0);
  }

  // A row of arrows from `from` to `to`, each as long as the intensity
  // there to the figure's scale (page units per unit of intensity), their
  // tails joined by a line; the intensity written at both ends.
  void Distributed(const MemberLoad& load, const MemberLine& line, int m, double scale) {
    const double factor = o.units.forceFactor;
    const double w0 = factor * load.start, w1 = factor * load.end;
    // One non-finite end drops the whole load, because the intensities between are interpolated
    // from both ends. A load that is zero at one end only is a triangle and is drawn.
    if (!std::isfinite(w0) || !std::isfinite(w1) || (w0 == 0.0 && w1 == 0.0)) return;
    const Point direction = PageLoadDirection(load.direction, line);
    const Point offset = OffsetFromMember(direction, line);
    const Point a = Add(PointAlong(line, load.from), offset);
    const Point b = Add(PointAlong(line, load.to), offset);
    const double pageLength = std::hypot(b.x - a.x, b.y - a.y);
    // About one arrow for 24 page units, from 2 to 21 in number. A length of 200 gives 8 + 1 = 9
    // arrows, 25 apart. The lower limit of 2 also keeps the division by arrows - 1 below from
    // being by zero.
    const int arrows = std::clamp(static_cast<int>(pageLength / 24.0) + 1, 2, 21);
    std::vector<Point> tails;
    for (int k = 0; k < arrows; ++k) {
      const double t = static_cast<double>(k) / (arrows - 1);
      const double w = w0 + t * (w1 - w0);
      const Point p = Lerp(a, b, t);
      // The sign of w sets the side of the tail. For a load in global y with w = -10 and a scale
      // of 3.4, the direction (0, -1) is multiplied by 34, so the tail lies 34 above the beam and
      // the arrow points down.
      const Point tail = Add(p, Scale(direction, -scale * w));
      tails.push_back(tail);
      // The tail has been recorded already, so the outline still passes through this point though
      // no arrow is drawn there.
      if (std::abs(scale * w) < 4.0) continue;  // too short for an arrow
      const double sign = w < 0.0 ? -1.0 : 1.0;
      f.shapes.push_back({ShapeKind::Arrow, {tail, Add(p, Scale(direction, -2.0 * sign))}, "load", m});
    }
    Shape outline{ShapeKind::Line, {a}, "load", m};
    // The outline goes from a through the tails to b, which closes the block at both ends. It is
    // not drawn back along the member.
    outline.points.insert(outline.points.end(), tails.begin(), tails.end());
    outline.points.push_back(b);
    f.shapes.push_back(std::move(outline));
    const std::string unit = o.units.LineLoad();
    const std::string projected = load.projected ? " (" + std::string(Word(LabelId::ProjectedSuffix)) + ")" : "";
    auto ordinate = [&](Point tail, Point on, double w, bool last) {
      const double sign = w < 0.0 ? -1.0 : 1.0;
      FigureLabel label = MakeLabel(Fill(Word(LabelId::DistributedText), {ModelNumber(std::abs(w)), unit}) + projected,
                                    LabelKind::Load, tail, Scale(direction, -sign), MustPriority, "load-text");
      label.member = m;
      label.anchor = on;
      label.value = w;
      // Member loads have no freedom, so the field tells the two texts of one load apart: 1 at its
      // start or for a uniform load, 2 at its end.
      label.freedom = last ? 2 : 1;
      f.labels.push_back(std::move(label));
    };
    // A uniform load gets one text near its middle. With 9 arrows it is at index 4, exactly
    // halfway; with 8 it is also at index 4, a little past the middle.
    if (w0 == w1) {
      const std::size_t middle = tails.size() / 2;
      ordinate(tails[middle], Lerp(a, b, static_cast<double>(middle) / (arrows - 1)), w0, false);
    } else {
      ordinate(tails.front(), a, w0, false);
      ordinate(tails.back(), b, w1, true);
    }
  }

  void Temperature(const TemperatureLoad& load) {
    // LineOf does not check the number, so an unknown member is dropped here. The two values are
    // printed with their signs, because no arrow shows a direction.
    if (load.member < 1 || static_cast<std::size_t>(load.member) > model.members.size()) return;
    const MemberLine line = LineOf(model, view, load.member);
    const Point read = line.backwards ? Scale(line.along, -1.0) : line.along;
    FigureLabel label = MakeLabel(Fill(Word(LabelId::TemperatureText), {ModelNumber(load.uniform), ModelNumber(load.gradient)}),
                                  LabelKind::Load, Lerp(line.a, line.b, 0.5), {-read.y, read.x}, MustPriority,
                                  "temperature-text");
    label.member = load.member;
    label.gap = 6.0;
    f.labels.push_back(std::move(label));
  }

  void SettlementArrow(const Settlement& settlement) {
    // settlement.freedom counts from 0, while label.freedom below counts from 1. The value is
    // printed as it stands, in the length unit or in rad, without the force factor.
    if (!ValidModelNode(model, settlement.node) || settlement.value == 0.0) return;
    const Point p = NodePoint(model, view, settlement.node);
    const SupportAxes axes = AxesOf(model.nodes[settlement.node - 1]);
    const std::string value = ModelNumber(settlement.value);
    if (settlement.freedom == 2) {
      f.shapes.push_back({ShapeKind::MomentArrow, {p}, "settlement", 0, 22.0, settlement.value > 0.0});
      FigureLabel label = MakeLabel(Fill(Word(LabelId::SettlementText), {value, "rad"}), LabelKind::Load,
                                    Add(p, {-16.0, -16.0}), {-0.7, -0.7}, MustPriority, "settlement-text");
      label.node = settlement.node;
      label.freedom = 3;
      label.value = settlement.value;
      label.anchor = p;
      f.labels.push_back(std::move(label));
      return;
    }
    const Point axis = settlement.freedom == 0 ? axes.u : axes.v;
    const Point d = Scale(axis, settlement.value < 0.0 ? -1.0 : 1.0);
    // Beside the node, off the support's symbol: starting at the node's
    // circle and pointing the way the support is moved.
    const Point tail = Add(Add(p, Scale(Point{d.y, -d.x}, 22.0)), Scale(d, -12.0));
    const Point head = Add(tail, Scale(d, 30.0));
    f.shapes.push_back({ShapeKind::Arrow, {tail, head}, "settlement"});
    FigureLabel label = MakeLabel(Fill(Word(LabelId::SettlementText), {value, o.units.length}), LabelKind::Load, tail,
                                  Scale(d, -1.0), MustPriority, "settlement-text");
    label.node = settlement.node;
    label.freedom = settlement.freedom + 1;
    label.value = settlement.value;
    label.anchor = p;
    f.labels.push_back(std::move(label));
  }
};

// ---- Diagrams ----

double Polynomial(const double* c, int count, double t) {
  double value = 0.0;
  // Coefficients stand in rising powers and are taken from the highest down. For c = {1, 2, 3} and
  // t = 2 the value goes 3, then 3 * 2 + 2 = 8, then 8 * 2 + 1 = 17.
  for (int k = count; k-- > 0;) value = value * t + c[k];
  return value;
}

double PieceValue(const MemberPiece& piece, DiagramId id, double x) {
  // A piece's polynomials start at its own beginning, so x from end i must be reduced by x0 first.
  const double t = x - piece.x0;
  switch (id) {
    case DiagramId::Moment: return Polynomial(piece.M.data(), 4, t);
    case DiagramId::Shear: return Polynomial(piece.V.data(), 4, t);
    default: return Polynomial(piece.N.data(), 4, t);
  }
}

// The places sampled on one piece of a member: its ends, evenly spaced
// points between (about CurveIntervals over the member), and the places
// given (the member's extremes) that lie inside it.
std::vector<double> PieceStations(const MemberPiece& piece, double length, std::initializer_list<double> extra) {
  const double span = piece.x1 - piece.x0;
  // A piece of 1.5 on a member of 6 gets 20 * 1.5 / 6 = 5 intervals. The 1e-9 stops a quotient a
  // rounding error above 5 from giving 6, and a very short piece still gets one.
  const int intervals = length > 0.0 ? std::max(1, static_cast<int>(std::ceil(CurveIntervals * span / length - 1e-9))) : 1;
  std::vector<double> xs;
  // The last station is set to x1 itself and not computed, so that neighbouring pieces meet at
  // exactly the same x.
  for (int k = 0; k <= intervals; ++k) xs.push_back(k == intervals ? piece.x1 : piece.x0 + span * k / intervals);
  for (double x : extra) {
    // The extremes are those of the whole member and are offered to each of its pieces; the strict
    // limits let in only those inside this one, as the ends are in the list already.
    if (x > piece.x0 && x < piece.x1) xs.push_back(x);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  return xs;
}

// The ordinate's sign on the figure for a value of the member table: + on
// the left of the reading direction.
double DrawnSign(OrdinateRule rule, bool backwards) {
  switch (rule) {
    // Positive M puts the right-hand side walking from i to j in tension:
    // drawn on the right of the typed direction.
    case OrdinateRule::TensionSide: return backwards ? 1.0 : -1.0;
    case OrdinateRule::SignedLeft: return 1.0;
    // A positive value, which ValueText letters as compression, goes to the right of the reading
    // direction, that is below a beam.
    case OrdinateRule::LetteredBelow: return -1.0;
  }
  return 1.0;
}

std::string ValueText(OrdinateRule rule, double value, Language language) {
  switch (rule) {
    // The sign is left out because the side of the member on which the curve lies shows it.
    case OrdinateRule::TensionSide: return ModelNumber(std::abs(value));
    case OrdinateRule::SignedLeft: return ModelNumber(value);
    case OrdinateRule::LetteredBelow: {
      const std::string text = ModelNumber(std::abs(value));
      // The test is on the printed text, so a small value that rounds to 0 gets no letter for
      // tension or compression either.
      if (text == "0") return text;
      return text + " " + std::string(Label(value > 0.0 ? LabelId::CompressionLetter : LabelId::TensionLetter, language));
    }
  }
  return {};
}

// The distance across from member line one (of page length length) to
// member line two when the two are parallel (within a twentieth) and side
// by side (two reaches over one's length, a page unit in from its ends),
// more than a page unit apart; infinity otherwise.
double GapBeside(const MemberLine& one, double length, const MemberLine& two) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (std::abs(one.along.x * two.along.y - one.along.y * two.along.x) > 0.05) return inf;
  const double across = std::abs((two.a.x - one.a.x) * one.along.y - (two.a.y - one.a.y) * one.along.x);
  if (!(across > 1.0)) return inf;
  const double t1 = Dot({two.a.x - one.a.x, two.a.y - one.a.y}, one.along);
  const double t2 = Dot({two.b.x - one.a.x, two.b.y - one.a.y}, one.along);
  if (std::max(t1, t2) <= 1.0 || std::min(t1, t2) >= length - 1.0) return inf;
  return across;
}

std::vector<MemberLine> PageLines(const FrameModel& model, const FigureView& view) {
  std::vector<MemberLine> lines;
  lines.reserve(model.members.size());
  for (std::size_t m = 1; m <= model.members.size(); ++m) lines.push_back(LineOf(model, view, static_cast<int>(m)));
  return lines;
}

}  // namespace

double ParallelGapLiteral(const FrameModel& model, const FigureView& view) {
  double gap = std::numeric_limits<double>::infinity();
  const std::vector<MemberLine> lines = PageLines(model, view);
  for (std::size_t m = 0; m < lines.size(); ++m) {
    const MemberLine& one = lines[m];
    const double length = std::hypot(one.b.x - one.a.x, one.b.y - one.a.y);
    if (!(length > 0.0)) continue;
    for (std::size_t other = m + 1; other < lines.size(); ++other) gap = std::min(gap, GapBeside(one, length, lines[other]));
  }
  return gap;
}

// ParallelGapLiteral's answer, asking only the pairs whose bounding boxes
// lie close enough for the pair to give less than the gap found so far; the
// gap is a least value, the same whatever the order of the pairs asked.
// Why a pair left out gives no less: GapBeside's across is the offset of
// two.a from one's axis (the line through one.a along one.along). Two being
// side by side, some point P of two lies off that axis at a point Q of it
// between one's ends, so P is within across(P) + e1 of one (e, a line's
// drift: how far b - a strays from length x along). Along two the offset
// changes by at most 0.05 x its length + e2 (the twentieth allowed). So
// across >= (distance of the boxes) - slack, slack covering the largest
// of those and a margin for rounding far beyond that of these sums.
double ParallelGap(const FrameModel& model, const FigureView& view) {
  const std::vector<MemberLine> lines = PageLines(model, view);
  const std::size_t count = lines.size();
  std::vector<double> lengths(count);
  double largestDrift = 0.0, largestTurn = 0.0, largestCoordinate = 0.0;
  for (std::size_t m = 0; m < count; ++m) {
    const MemberLine& l = lines[m];
    lengths[m] = std::hypot(l.b.x - l.a.x, l.b.y - l.a.y);
    const double drift = std::hypot(l.b.x - l.a.x - lengths[m] * l.along.x, l.b.y - l.a.y - lengths[m] * l.along.y);
    largestDrift = std::max(largestDrift, drift);
    largestTurn = std::max(largestTurn, 0.05 * lengths[m] + drift);
    largestCoordinate = std::max({largestCoordinate, std::abs(l.a.x), std::abs(l.a.y), std::abs(l.b.x), std::abs(l.b.y),
                                  lengths[m]});
    if (!std::isfinite(drift) || !std::isfinite(largestCoordinate) || !std::isfinite(l.along.x) ||
        !std::isfinite(l.along.y)) {
      return ParallelGapLiteral(model, view);
    }
  }
  const double slack = largestDrift + largestTurn + 1e-9 * (1.0 + largestCoordinate);
  struct Bounds {
    double left, top, right, bottom;
    std::size_t member;
  };
  std::vector<Bounds> boxes(count);
  for (std::size_t m = 0; m < count; ++m) {
    const MemberLine& l = lines[m];
    boxes[m] = {std::min(l.a.x, l.b.x), std::min(l.a.y, l.b.y), std::max(l.a.x, l.b.x), std::max(l.a.y, l.b.y), m};
  }
  std::sort(boxes.begin(), boxes.end(), [](const Bounds& x, const Bounds& y) { return x.left < y.left; });
  double gap = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < count; ++k) {
    const Bounds& first = boxes[k];
    for (std::size_t n = k + 1; n < count; ++n) {
      const Bounds& second = boxes[n];
      // Sorted by left: no later box is nearer across x.
      if (second.left - first.right - slack >= gap) break;
      if (std::max(second.top - first.bottom, first.top - second.bottom) - slack >= gap) continue;
      const std::size_t m = std::min(first.member, second.member), other = std::max(first.member, second.member);
      if (!(lengths[m] > 0.0)) continue;
      gap = std::min(gap, GapBeside(lines[m], lengths[m], lines[other]));
    }
  }
  return gap;
}

namespace {

// The parts between the axis and the curve, split where the value changes
// sign, each part with the style of its sign (positive: + on the figure).
void FillBySign(Figure& f, int member, const std::vector<Point>& axis, const std::vector<Point>& curve,
                const std::vector<double>& drawn, const char* positiveStyle, const char* negativeStyle) {
  std::vector<Point> upper, lower;
  int runSign = 0;
  auto close = [&]() {
    // A run of zeros alone has no sign and encloses nothing, so it makes no area.
    if (runSign != 0 && upper.size() >= 2) {
      Shape area{ShapeKind::Area, upper, runSign > 0 ? positiveStyle : negativeStyle, member};
      // The axis points are added in reverse, so the outline goes out along the curve and back
      // along the axis without crossing itself.
      for (std::size_t k = lower.size(); k-- > 0;) area.points.push_back(lower[k]);
      f.shapes.push_back(std::move(area));
    }
    upper.clear();
    lower.clear();
  };
  auto signOf = [](double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); };
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    const int sign = signOf(drawn[k]);
    if (k > 0 && sign != 0 && runSign != 0 && sign != runSign) {
      // The crossing is found on the straight line between two stations: 6 and then -2 gives t = 6
      // / 8 = 0.75. If the station before is exactly 0, t is 0 and the split falls on that
      // station.
      const double t = drawn[k - 1] / (drawn[k - 1] - drawn[k]);
      const Point zero = Lerp(axis[k - 1], axis[k], std::isfinite(t) ? t : 0.0);
      upper.push_back(zero);
      lower.push_back(zero);
      close();
      // The crossing starts the next part as well as ending the last one, so the two areas meet
      // there without a gap.
      upper.push_back(zero);
      lower.push_back(zero);
    }
    // A zero does not end a run: the last sign is remembered through it until a value of the
    // opposite sign comes.
    if (sign != 0) runSign = sign;
    upper.push_back(curve[k]);
    lower.push_back(axis[k]);
  }
  close();
}

// One member of an ordinate diagram, in reading order: the stations' page
// points on the axis and the values there.
struct SampledMember {
  std::vector<double> xs;      // from end i
  std::vector<double> values;  // display units, member table's signs
};

SampledMember SampleMember(const MemberDiagram& diagram, const MemberExtremeValues* extremes, DiagramId id,
                           double length, double factor, bool backwards) {
  SampledMember s;
  const ValueExtreme* e = nullptr;
  if (extremes != nullptr) e = id == DiagramId::Moment ? &extremes->M : id == DiagramId::Shear ? &extremes->V : &extremes->N;
  for (const MemberPiece& piece : diagram.pieces) {
    const std::vector<double> xs =
        e != nullptr ? PieceStations(piece, length, {e->xMax, e->xMin}) : PieceStations(piece, length, {});
    for (double x : xs) {
      // Where two pieces meet, both give a station. A jump in the shear at a point load is
      // therefore kept as two values at one x and drawn as a step.
      s.xs.push_back(x);
      s.values.push_back(factor * PieceValue(piece, id, x));
    }
  }
  // Both lists are reversed together so that they stay paired. The xs still count from end i and
  // now fall, which is what PointAlong expects.
  if (backwards) {
    std::reverse(s.xs.begin(), s.xs.end());
    std::reverse(s.values.begin(), s.values.end());
  }
  return s;
}

const DiagramEntry& EntryOf(DiagramId id) { return DiagramOf(id); }

Figure OpenDiagram(const FigureView& view, const DiagramEntry& entry, std::string title, const char* groupStyle) {
  Figure f = OpenFigure(view, std::move(title), entry.style);
  f.groupStyle = groupStyle;
  f.layered = true;
  return f;
}

// Draws one member's ordinates: fills by sign and the outline; returns the
// page points of the curve in reading order.
std::vector<Point> DrawOrdinates(Figure& f, const MemberLine& line, const DiagramEntry& entry, int m,
                                 const SampledMember& s, double ordinate, const char* positiveStyle,
                                 const char* negativeStyle, const char* outlineStyle) {
  const Point read = line.backwards ? Scale(line.along, -1.0) : line.along;
  const Point left{read.y, -read.x};
  const double sign = DrawnSign(entry.rule, line.backwards);
  std::vector<Point> axis, curve;
  std::vector<double> drawn;
  for (std::size_t k = 0; k < s.xs.size(); ++k) {
    const Point p = PointAlong(line, s.xs[k]);
    // A value that is not finite is drawn on the axis, not skipped, because callers use a
    // station's index to find its point on the curve.
    const double value = std::isfinite(s.values[k]) ? s.values[k] : 0.0;
    axis.push_back(p);
    // ordinate is page units per unit of value. With 0.5 and a moment of 60 on a beam typed left
    // to right, the sign is -1 and the point lies 30 units below the axis.
    curve.push_back(Add(p, Scale(left, ordinate * sign * value)));
    drawn.push_back(sign * value);
  }
  FillBySign(f, m, axis, curve, drawn, positiveStyle, negativeStyle);
  f.shapes.push_back({ShapeKind::Line, curve, outlineStyle, m});
  return curve;
}

// The styles of an ordinate diagram's fills for positive and negative
// values on the figure (+ on the left of the reading direction).
std::pair<const char*, const char*> FillStyles(OrdinateRule rule) {
  switch (rule) {
    case OrdinateRule::TensionSide: return {"moment", "moment"};
    case OrdinateRule::SignedLeft: return {"positive", "negative"};
    // The order is positive then negative as drawn, after DrawnSign. That rule turns the sign
    // round, so a part on the positive side has negative values, which are tension.
    case OrdinateRule::LetteredBelow: return {"tension", "compression"};
  }
  return {"positive", "negative"};
}

// Builds the text for one ordinate and sends it away from the axis on the side where the curve
// lies; a value of 0 goes to the left of the reading direction. inward moves both the anchor and
// the target along the member, positive at its start and negative at its end.
FigureLabel ValueLabel(const MemberLine& line, const DiagramEntry& entry, int m, Point axisPoint, Point curvePoint,
                       double value, double inward, std::string text, LabelKind kind) {
  const Point read = line.backwards ? Scale(line.along, -1.0) : line.along;
  const Point left{read.y, -read.x};
  const double drawn = DrawnSign(entry.rule, line.backwards) * value;
  const double away = drawn < 0.0 ? -1.0 : 1.0;
  FigureLabel l;
  l.kind = kind;
  l.member = m;
  l.anchor = Add(axisPoint, Scale(read, inward));
  l.target = Add(curvePoint, Scale(read, inward));
  l.away = Scale(left, away);
  l.gap = 3.0;
  l.value = value;
  l.priority = 1;
  l.style = "value";
  if (entry.rule == OrdinateRule::LetteredBelow && value != 0.0) {
    l.style = value > 0.0 ? "value compression-text" : "value tension-text";
  }
  l.text = std::move(text);
  return l;
}

double FrameSize(const FrameModel& model) {
  const FrameBox box = ModelBox(model);
  // The added 0.0 keeps the size from being negative if the box's limits are the wrong way round.
  return std::max({box.maxX - box.minX, box.maxY - box.minY, 0.0});
}

// Of the labels of f that pick chooses (each with a finite value), those
// a reader cannot be given: when their boxes (LabelTextWidth x LabelHeight)
// would cover more than ReadableShare of the figure, the labels are taken
// from the largest magnitude down while those taken cover at most that
// share, and those that always says are taken as well; the indices of the
// others. None when they all fit.
template <class Pick, class Always>
std::vector<std::size_t> LabelsBeyondTheReadableShare(const Figure& f, Pick pick, Always always) {
  std::vector<std::size_t> picked;
  double covered = 0.0;
  for (std::size_t k = 0; k < f.labels.size(); ++k) {
    if (!pick(f.labels[k])) continue;
    picked.push_back(k);
    covered += LabelTextWidth(f.labels[k].text) * LabelHeight;
  }
  const double room = ReadableShare * f.width * f.height;
  if (!(covered > room)) return {};
  std::stable_sort(picked.begin(), picked.end(), [&](std::size_t a, std::size_t b) {
    return std::abs(f.labels[a].value) > std::abs(f.labels[b].value);
  });
  std::vector<std::size_t> beyond;
  double kept = 0.0;
  bool full = false;
  for (const std::size_t k : picked) {
    const double area = LabelTextWidth(f.labels[k].text) * LabelHeight;
    full = full || kept + area > room;
    if (always(f.labels[k]) || !full) {
      kept += area;
    } else {
      beyond.push_back(k);
    }
  }
  return beyond;
}

// An interior extreme is Must, so that the peak of every loaded member is
// read; but on a figure whose extremes' boxes (LabelTextWidth x
// LabelHeight each) would cover more than ReadableShare of it, they cannot
// all be read, and each one that found no room would search the whole
// figure and then be drawn over the others. There the extremes stay Must
// from the largest magnitude down as long as their boxes together cover no
// more than that share (the governing ones, magnitude the figure's largest
// as for end values, always); the others are placed as end values are,
// near their place or left out. A figure just past the share so loses only
// its smallest extremes, the generator's frame of 1,000 nodes all but a
// dozen. One so left out is not counted in the figure's valuesInTablesOnly,
// whose note speaks of end values.
void KeepGoverningExtremesOfAnOverfullFigure(Figure& f, double largest) {
  for (const std::size_t k : LabelsBeyondTheReadableShare(
           f, [](const FigureLabel& l) { return l.kind == LabelKind::InteriorExtreme && l.priority == MustPriority; },
           [&](const FigureLabel& l) { return std::abs(l.value) >= largest * (1.0 - 1e-12); })) {
    f.labels[k].priority = 1;
  }
}

// A figure's end values cannot all be read either when their boxes would
// cover more than ReadableShare of it, and each one that finds no room is
// looked for at some hundred places before it is left out: most of a large
// frame's diagram's time. There the end values are kept from the largest
// magnitude down while their boxes cover at most that share (the Must
// ones, the governing, always), and the others are left out at once,
// counted in the figure's valuesInTablesOnly as an end value that found no
// room is.
void LeaveOutEndValuesOfAnOverfullFigure(Figure& f) {
  std::vector<bool> leftOut(f.labels.size(), false);
  for (const std::size_t k : LabelsBeyondTheReadableShare(
           f, [](const FigureLabel& l) { return l.kind == LabelKind::EndValue; },
           [](const FigureLabel& l) { return l.priority == MustPriority; })) {
    leftOut[k] = true;
  }
  std::size_t at = 0;
  for (std::size_t k = 0; k < f.labels.size(); ++k) {
    if (leftOut[k]) {
      ++f.valuesInTablesOnly;
    } else {
      if (at != k) f.labels[at] = std::move(f.labels[k]);
      ++at;
    }
  }
  f.labels.erase(f.labels.begin() + static_cast<std::ptrdiff_t>(at), f.labels.end());
}

Figure DescribeOrdinates(const FrameModel& model, const FrameResult& result, const DiagramEntry& entry,
                         const ModelFigureOptions& o) {
  const FigureView view = FrameView(ModelBox(model), FigureMargin);
  const std::size_t count = std::min(model.members.size(), result.memberDiagrams.size());
  std::vector<SampledMember> sampled(count);
  std::vector<MemberLine> lines;
  double largest = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    lines.push_back(LineOf(model, view, static_cast<int>(k) + 1));
    const MemberExtremeValues* e = k < result.memberExtremes.size() ? &result.memberExtremes[k] : nullptr;
    sampled[k] = SampleMember(result.memberDiagrams[k], e, entry.id, lines[k].length, o.units.forceFactor,
                              lines[k].backwards);
    for (double v : sampled[k].values) {
      if (std::isfinite(v)) largest = std::max(largest, std::abs(v));
    }
  }
  for (SampledMember& s : sampled) {
    for (double& v : s.values) v = WithoutNoise(v, largest);
  }
  const double depth = std::min(MaxOrdinate, ShareOfGap * ParallelGap(model, view));
  const double ordinate = largest > 0.0 ? depth / largest : 0.0;
  Figure f = OpenDiagram(view, entry, std::string(Label(entry.title, o.language)), "member-diagram");
  const auto [positiveStyle, negativeStyle] = FillStyles(entry.rule);
  const Language language = o.language;
  for (std::size_t k = 0; k < count; ++k) {
    const int m = static_cast<int>(k) + 1;
    const MemberLine& line = lines[k];
    const SampledMember& s = sampled[k];
    f.shapes.push_back({ShapeKind::Line, {line.backwards ? line.b : line.a, line.backwards ? line.a : line.b}, "axis", m});
    if (s.xs.empty()) continue;
    const std::vector<Point> curve =
        DrawOrdinates(f, line, entry, m, s, ordinate, positiveStyle, negativeStyle, "outline");
    const double pageLength = std::hypot(line.b.x - line.a.x, line.b.y - line.a.y);
    const double inset = std::min(EndInset, pageLength / 3.0);
    auto endLabel = [&](std::size_t r, double inward) {
      const double value = s.values[r];
      FigureLabel l = ValueLabel(line, entry, m, PointAlong(line, s.xs[r]), curve[r], value, inward,
                                 ValueText(entry.rule, value, language), LabelKind::EndValue);
      const double magnitude = std::abs(value);
      if (largest > 0.0 && magnitude >= largest * (1.0 - 1e-12)) l.priority = MustPriority;
      if (l.text == "0") l.priority = 2;
      f.labels.push_back(std::move(l));
    };
    if (std::all_of(s.values.begin(), s.values.end(), [](double v) { return v == 0.0; })) {
      const std::size_t middle = s.values.size() / 2;
      f.labels.push_back(ValueLabel(line, entry, m, PointAlong(line, s.xs[middle]), curve[middle], 0.0, 0.0, "0",
                                    LabelKind::EndValue));
      f.labels.back().priority = 2;
      continue;
    }
    endLabel(0, inset);
    endLabel(s.values.size() - 1, -inset);
    // Interior extremes that stand out beyond both end values.
    const double high = std::max(s.values.front(), s.values.back());
    const double low = std::min(s.values.front(), s.values.back());
    if (k >= result.memberExtremes.size()) continue;
    const MemberExtremeValues& me = result.memberExtremes[k];
    const ValueExtreme& e = entry.id == DiagramId::Moment ? me.M : entry.id == DiagramId::Shear ? me.V : me.N;
    for (const auto& [x, raw] : {std::pair{e.xMax, e.max}, std::pair{e.xMin, e.min}}) {
      const double value = WithoutNoise(o.units.forceFactor * raw, largest);
      if (!(x > 0.0 && x < line.length) || !std::isfinite(value)) continue;
      if (!(value > high + VisibleShare * largest || value < low - VisibleShare * largest)) continue;
      std::size_t r = 0;
      for (std::size_t q = 0; q < s.xs.size(); ++q) {
        if (std::abs(s.xs[q] - x) < std::abs(s.xs[r] - x)) r = q;
      }
      f.shapes.push_back({ShapeKind::Circle, {curve[r]}, "extreme", m, 2.5});
      const double fromStart = line.backwards ? line.length - x : x;
      const FrameMember& member = model.members[k];
      FigureLabel l = ValueLabel(line, entry, m, PointAlong(line, s.xs[r]), curve[r], value, 0.0,
                                 Fill(Label(LabelId::AtFromNode, language),
                                      {ValueText(entry.rule, value, language), ModelNumber(fromStart),
                                       std::to_string(line.backwards ? member.j : member.i)}),
                                 LabelKind::InteriorExtreme);
      l.priority = MustPriority;
      f.labels.push_back(std::move(l));
    }
  }
  KeepGoverningExtremesOfAnOverfullFigure(f, largest);
  LeaveOutEndValuesOfAnOverfullFigure(f);
  AddJoints(f, model, view);
  f.barriers = ModelBarriers(model, view);
  if (o.numbers) AddModelNumberLabels(f, model, view, true);
  PlaceLabels(f);
  if (f.valuesInTablesOnly > 0) {
    AddNotes(f, {{Fill(Label(LabelId::ValuesInTablesOnly, language), {std::to_string(f.valuesInTablesOnly)}),
                  "scale-note"}});
  }
  return f;
}

// The displacement of member k's axis at x in global axes, from its
// piece's displacements in member axes.
Point DisplacementAt(const MemberPiece& piece, const MemberLine& line, double x) {
  const double t = x - piece.x0;
  const double u = Polynomial(piece.u.data(), 6, t);
  const double v = Polynomial(piece.v.data(), 6, t);
  // Turns member axes into global ones with y up; the view does the change to the page later. On a
  // column typed upwards, c = 0 and s = 1, so a v of 2 becomes (-2, 0).
  return {u * line.c - v * line.s, u * line.s + v * line.c};
}

Figure DescribeDeformed(const FrameModel& model, const FrameResult& result, const DiagramEntry& entry,
                        const ModelFigureOptions& o) {
  const FigureView base = FrameView(ModelBox(model), FigureMargin);
  const std::size_t count = std::min(model.members.size(), result.memberDiagrams.size());
  // Each member's stations in global axes and their displacements.
  struct Curve {
    std::vector<Point> at;     // global x, y
    std::vector<Point> moved;  // global displacement
  };
  std::vector<Curve> curves(count);
  double largest = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const MemberLine line = LineOf(model, base, static_cast<int>(k) + 1);
    const FrameMember& member = model.members[k];
    const FrameNode& i = model.nodes[member.i - 1];
    for (const MemberPiece& piece : result.memberDiagrams[k].pieces) {
      for (double x : PieceStations(piece, line.length, {})) {
        const Point d = DisplacementAt(piece, line, x);
        curves[k].at.push_back({i.x + x * line.c, i.y + x * line.s});
        curves[k].moved.push_back(d);
        if (std::isfinite(d.x) && std::isfinite(d.y)) largest = std::max(largest, std::hypot(d.x, d.y));
      }
    }
  }
  const double magnification = RoundMagnification(largest, FrameSize(model));
  FrameBox box = ModelBox(model);
  for (const Curve& c : curves) {
    for (std::size_t q = 0; q < c.at.size(); ++q) {
      box.Add(c.at[q].x + magnification * c.moved[q].x, c.at[q].y + magnification * c.moved[q].y);
    }
  }
  const FigureView view = FrameView(box, FigureMargin);
  Figure f = OpenDiagram(view, entry, std::string(Label(entry.title, o.language)), "member-deflection");
  for (std::size_t k = 0; k < count; ++k) {
    const int m = static_cast<int>(k) + 1;
    const MemberLine line = LineOf(model, view, m);
    f.shapes.push_back({ShapeKind::Line, {line.backwards ? line.b : line.a, line.backwards ? line.a : line.b},
                        "undeformed", m});
    Shape curve{ShapeKind::Line, {}, "deformed", m};
    for (std::size_t q = 0; q < curves[k].at.size(); ++q) {
      const Point& at = curves[k].at[q];
      const Point& d = curves[k].moved[q];
      curve.points.push_back(view.At(at.x + magnification * d.x, at.y + magnification * d.y));
    }
    if (line.backwards) std::reverse(curve.points.begin(), curve.points.end());
    f.shapes.push_back(std::move(curve));
  }
  // The largest nodal displacement component, for the note.
  int mostNode = 0, mostDirection = 0;
  double most = 0.0;
  for (std::size_t n = 0; n < result.displacements.size(); ++n) {
    for (int k = 0; k < 2; ++k) {
      const double value = result.displacements[n][k];
      if (std::isfinite(value) && std::abs(value) > std::abs(most)) {
        most = value;
        mostNode = static_cast<int>(n) + 1;
        mostDirection = k + 1;
      }
    }
  }
  for (std::size_t n = 1; n <= model.nodes.size(); ++n) {
    FigureLabel label = MakeLabel(std::to_string(n), LabelKind::NodeNumber,
                                  NodePoint(model, view, static_cast<int>(n)), {-0.6, -0.8},
                                  static_cast<int>(n) == mostNode ? MustPriority : 3, "small node-number");
    label.node = static_cast<int>(n);
    label.gap = 3.0;
    f.labels.push_back(std::move(label));
  }
  f.barriers = ModelBarriers(model, view);
  // (The node numbers are there already.)
  if (o.numbers) AddModelNumberLabels(f, model, view, false);
  PlaceLabels(f);
  if (magnification > 0.0 && mostNode != 0) {
    const double millimetres = o.units.length == "mm" ? most : 1000.0 * most;
    char mm[32];
    std::snprintf(mm, sizeof mm, "%.2f", millimetres);
    AddNotes(f, {{Fill(Label(LabelId::Magnification, o.language),
                       {ShortNumber(magnification, 6), mm, std::to_string(mostNode),
                        Label(mostDirection == 1 ? LabelId::DirectionX : LabelId::DirectionY, o.language)}),
                  "scale-note"}});
    f.labels.back().value = most;
    f.labels.back().node = mostNode;
  } else {
    AddNotes(f, {{std::string(Label(LabelId::NoDisplacement, o.language)), "scale-note"}});
  }
  return f;
}

}  // namespace

std::string ModelNumber(double value, int digits) { return ShortNumber(value, digits); }

double WithoutNoise(double value, double largest) {
  constexpr double Noise = 1e-10;
  // The limit is relative: with a largest value of 250, anything up to 2.5e-8 becomes 0. A value
  // that is not a number fails the comparison and comes back unchanged.
  return std::abs(value) <= Noise * largest ? 0.0 : value;
}

UnstableMark MechanismMark(const FrameMechanism& mechanism) {
  if (!mechanism.found) return {};
  // The mechanism counts freedoms from 0 and the mark from 1, as the figure's labels do.
  return {mechanism.node, mechanism.freedom + 1, mechanism.message};
}

FigureView ModelStructureView(const FrameModel& model) { return FrameView(ModelBox(model), FigureMargin); }

Figure DescribeModelStructure(const FrameModel& model, const UnstableMark& mark, const ModelFigureOptions& options) {
  const FigureView view = ModelStructureView(model);
  const bool crowded = Crowded(model, view);
  Figure f = OpenFigure(view, std::string(Label(LabelId::FigureStructure, options.language)), "frame");
  AddModelMembers(f, model, view, "member");
  AddModelSupports(f, model, view);
  AddHinges(f, model, view);
  const bool marked = ValidModelNode(model, mark.node);
  if (marked) AddMechanismMark(f, model, view, mark, options.language);
  AddMemberNumbers(f, model, view, crowded);
  AddNumberedNodes(f, model, view, crowded);
  f.barriers = ModelBarriers(model, view);
  if (marked) {
    std::vector<std::pair<std::string, std::string>> notes;
    for (std::string& line : MessageLines(mark.message, f.width)) notes.push_back({std::move(line), "unstable-text"});
    AddNotes(f, notes);
  }
  PlaceLabels(f);
  return f;
}

Figure DescribeCaseLoads(const FrameModel& model, int loadCase, const ModelFigureOptions& options) {
  const FigureView view = FrameView(ModelBox(model), FigureMargin);
  const LoadCase* lc =
      loadCase >= 0 && static_cast<std::size_t>(loadCase) < model.loadCases.size() ? &model.loadCases[loadCase] : nullptr;
  Figure f = OpenFigure(view, Fill(Label(LabelId::FigureCaseLoads, options.language), {lc != nullptr ? lc->name : ""}),
                        "frame loads");
  f.groupStyle = "member-loads";
  AddModelMembers(f, model, view, "member faint");
  f.groupStyle.clear();
  AddModelSupports(f, model, view);
  AddHinges(f, model, view);
  AddJoints(f, model, view);
  if (lc == nullptr) return f;
  LoadPainter painter{f, model, view, options};
  // One scale for the distributed loads of the figure: the largest
  // intensity gets the longest arrow.
  double largest = 0.0;
  for (const MemberLoad& load : lc->memberLoads) {
    if (load.kind != MemberLoadKind::Distributed) continue;
    for (double w : {load.start, load.end}) {
      if (std::isfinite(w)) largest = std::max(largest, std::abs(options.units.forceFactor * w));
    }
  }
  const double scale = largest > 0.0 ? LoadReach / largest : 0.0;
  for (const MemberLoad& load : lc->memberLoads) {
    if (load.member < 1 || static_cast<std::size_t>(load.member) > model.members.size()) continue;
    const MemberLine line = LineOf(model, view, load.member);
    switch (load.kind) {
      case MemberLoadKind::PointForce: painter.PointForce(load, line, load.member); break;
      case MemberLoadKind::PointMoment: painter.PointMoment(load, line, load.member); break;
      case MemberLoadKind::Distributed: painter.Distributed(load, line, load.member, scale); break;
    }
  }
  for (const NodalLoad& load : lc->nodalLoads) painter.Nodal(load);
  for (const TemperatureLoad& load : lc->temperatureLoads) painter.Temperature(load);
  for (const Settlement& settlement : lc->settlements) painter.SettlementArrow(settlement);
  f.barriers = ModelBarriers(model, view);
  if (lc->selfWeightFactor != 0.0) {
    AddNotes(f, {{Fill(Label(LabelId::SelfWeightText, options.language), {ModelNumber(lc->selfWeightFactor)}),
                  "load-text"}});
    f.labels.back().value = lc->selfWeightFactor;
  }
  if (options.numbers) AddModelNumberLabels(f, model, view, true);
  PlaceLabels(f);
  return f;
}

Figure DescribeResultDiagram(const FrameModel& model, const FrameResult& result, DiagramId id,
                             const ModelFigureOptions& options) {
  const DiagramEntry& entry = EntryOf(id);
  // The deflected shape has to fit its own box and magnification, so it takes a separate path from
  // the diagrams drawn as ordinates on the axis.
  if (entry.drawing == DiagramDrawing::DisplacedAxis) return DescribeDeformed(model, result, entry, options);
  return DescribeOrdinates(model, result, entry, options);
}

Figure DescribeResultReactions(const FrameModel& model, const FrameResult& result, const ModelFigureOptions& options) {
  const FigureView view = FrameView(ModelBox(model), FigureMargin + 20.0);
  Figure f = OpenFigure(view, std::string(Label(LabelId::FigureReactions, options.language)), "frame");
  AddModelMembers(f, model, view, "member faint");
  constexpr double Reach = 44.0;
  const double factor = options.units.forceFactor;
  double largest[2] = {0.0, 0.0};  // forces, moments
  const std::size_t count = std::min(model.nodes.size(), result.reactions.size());
  for (std::size_t n = 0; n < count; ++n) {
    for (int k = 0; k < 3; ++k) {
      const double value = factor * result.reactions[n][k];
      if (std::isfinite(value)) largest[k == 2] = std::max(largest[k == 2], std::abs(value));
    }
  }
  const std::vector<Point> sides = ModelFrameSides(model, view);
  for (std::size_t index = 0; index < count; ++index) {
    const int n = static_cast<int>(index) + 1;
    const FrameNode& node = model.nodes[index];
    const Point p = NodePoint(model, view, n);
    const Point side = sides[index];
    const SupportAxes axes = AxesOf(node);
    const double moment = factor * result.reactions[index][2];
    const bool turning = node.support[2].restraint != Restraint::Free && std::abs(moment) > 1e-9 * largest[1];
    const double nearDistance = NodeRadius + 2.0 + (turning ? 10.0 : 0.0);
    for (int k = 0; k < 3; ++k) {
      if (node.support[k].restraint == Restraint::Free) continue;
      const double value = factor * result.reactions[index][k];
      if (!(std::abs(value) > 1e-9 * largest[k == 2]) && std::isfinite(value)) continue;
      const bool drawn = std::isfinite(value);
      const std::string unit = k == 2 ? options.units.Moment() : options.units.force;
      const std::string text = ModelNumber(drawn ? std::abs(value) : value) + " " + unit;
      FigureLabel label;
      if (k == 2) {
        if (drawn) f.shapes.push_back({ShapeKind::MomentArrow, {p}, "reaction", 0, 15.0, !(value < 0.0)});
        const Point out = Unit(Scale(side, -1.0));
        label = MakeLabel(text, LabelKind::Reaction, Add(p, Scale(out.x == 0.0 && out.y == 0.0 ? Point{0.7, 0.7} : out, 14.0)),
                          out.x == 0.0 && out.y == 0.0 ? Point{0.7, 0.7} : out, MustPriority,
                          drawn ? "reaction-text" : "not-drawn");
      } else {
        const Point axis = k == 0 ? axes.u : axes.v;
        const Point out = AwayFromFrame(axis, side);
        const Point nearEnd = Add(p, Scale(out, nearDistance));
        const Point farEnd = Add(p, Scale(out, nearDistance + Reach));
        // The arrow points the way the force acts on the node.
        const bool outward = (Dot(out, axis) > 0.0) == (value > 0.0);
        if (drawn) f.shapes.push_back({ShapeKind::Arrow, {outward ? nearEnd : farEnd, outward ? farEnd : nearEnd}, "reaction"});
        label = MakeLabel(text, LabelKind::Reaction, farEnd, out, MustPriority, drawn ? "reaction-text" : "not-drawn");
      }
      label.node = n;
      label.freedom = k + 1;
      label.anchor = p;
      label.value = value;
      f.labels.push_back(std::move(label));
    }
  }
  AddJoints(f, model, view);
  f.barriers = ModelBarriers(model, view);
  if (options.numbers) AddModelNumberLabels(f, model, view, true);
  PlaceLabels(f);
  return f;
}

Figure DescribeEnvelopeDiagram(const FrameModel& model, const EnvelopeResult& envelope, DiagramId id,
                               const ModelFigureOptions& options) {
  const DiagramEntry& entry = EntryOf(id);
  const FigureView view = FrameView(ModelBox(model), FigureMargin);
  const std::string quantity(Label(entry.heading, options.language));
  Figure f = OpenFigure(view, Fill(Label(LabelId::FigureEnvelope, options.language), {quantity}),
                        std::string(entry.style) + " envelope");
  f.groupStyle = "member-diagram";
  f.layered = true;
  const std::size_t count = std::min(model.members.size(), envelope.memberStations.size());
  const double factor = options.units.forceFactor;
  auto valueOf = [&](const EnvelopeStation& s) -> const EnvelopeValue& {
    return id == DiagramId::Moment ? s.M : id == DiagramId::Shear ? s.V : s.N;
  };
  double largest = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    for (const EnvelopeStation& s : envelope.memberStations[k]) {
      for (double v : {valueOf(s).max, valueOf(s).min}) {
        if (std::isfinite(v)) largest = std::max(largest, std::abs(factor * v));
      }
    }
  }
  const double depth = std::min(MaxOrdinate, ShareOfGap * ParallelGap(model, view));
  const double ordinate = largest > 0.0 ? depth / largest : 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const int m = static_cast<int>(k) + 1;
    const MemberLine line = LineOf(model, view, m);
    f.shapes.push_back({ShapeKind::Line, {line.backwards ? line.b : line.a, line.backwards ? line.a : line.b}, "axis", m});
    const std::span<const EnvelopeStation> stations = envelope.memberStations[k];
    if (stations.empty()) continue;
    SampledMember high, low;
    for (const EnvelopeStation& s : stations) {
      high.xs.push_back(s.x);
      low.xs.push_back(s.x);
      high.values.push_back(WithoutNoise(factor * valueOf(s).max, largest));
      low.values.push_back(WithoutNoise(factor * valueOf(s).min, largest));
    }
    if (line.backwards) {
      for (SampledMember* s : {&high, &low}) {
        std::reverse(s->xs.begin(), s->xs.end());
        std::reverse(s->values.begin(), s->values.end());
      }
    }
    const std::vector<Point> highCurve =
        DrawOrdinates(f, line, entry, m, high, ordinate, "envelope-max", "envelope-max", "outline envelope-max-line");
    const std::vector<Point> lowCurve =
        DrawOrdinates(f, line, entry, m, low, ordinate, "envelope-min", "envelope-min", "outline envelope-min-line");
    // The member's largest and smallest, with the combination that governs.
    if (k >= envelope.memberExtremes.size()) continue;
    const int quantityIndex = id == DiagramId::Moment ? 2 : id == DiagramId::Shear ? 1 : 0;
    const EnvelopeValue& e = envelope.memberExtremes[k][quantityIndex];
    auto combinationName = [&](int c) {
      return c >= 0 && static_cast<std::size_t>(c) < model.combinations.size() ? model.combinations[c].name : std::string();
    };
    for (const bool largestSide : {true, false}) {
      const SampledMember& s = largestSide ? high : low;
      const std::vector<Point>& curve = largestSide ? highCurve : lowCurve;
      const double value = WithoutNoise(factor * (largestSide ? e.max : e.min), largest);
      if (!std::isfinite(value) || value == 0.0) continue;
      std::size_t r = 0;
      for (std::size_t q = 0; q < s.values.size(); ++q) {
        if (std::abs(s.values[q] - value) < std::abs(s.values[r] - value)) r = q;
      }
      FigureLabel l = ValueLabel(line, entry, m, PointAlong(line, s.xs[r]), curve[r], value, 0.0,
                                 ValueText(entry.rule, value, options.language) + " (" +
                                     combinationName(largestSide ? e.maxCombination : e.minCombination) + ")",
                                 LabelKind::InteriorExtreme);
      l.priority = std::abs(value) >= largest * (1.0 - 1e-12) ? MustPriority : 1;
      l.style += largestSide ? " envelope-max-text" : " envelope-min-text";
      f.labels.push_back(std::move(l));
    }
  }
  AddJoints(f, model, view);
  f.barriers = ModelBarriers(model, view);
  if (options.numbers) AddModelNumberLabels(f, model, view, true);
  PlaceLabels(f);
  if (f.valuesInTablesOnly > 0) {
    AddNotes(f, {{Fill(Label(LabelId::ValuesInTablesOnly, options.language), {std::to_string(f.valuesInTablesOnly)}),
                  "scale-note"}});
  }
  return f;
}

}  // namespace planeframe
