#include "report/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <span>

#include "report/label_placement.h"
#include "report/text_format.h"

namespace planeframe {

namespace {

// value * 10 rounded to the nearest integer, ties to even, from the exact
// binary value of |value| <= 2^20: the tenths that printf's "%.1f" prints.
// |value| = m 2^(e - 53) with m < 2^53, so |value| * 10 = (10 m) / 2^shift
// with 10 m < 2^57 and shift = 53 - e >= 33. m and e are read from the
// bits (a normal number's stored exponent is e + 1022); zero and the
// subnormal numbers, e < -1021, are far below a twentieth.
std::uint64_t RoundedTenths(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int stored = static_cast<int>((bits >> 52) & 0x7FF);
  if (stored == 0) return 0;
  const std::uint64_t tenfold = ((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) * 10;
  const int shift = 1075 - stored;
  // From 58 on, half a unit is more than the whole of 10 m.
  if (shift >= 64) return 0;
  const std::uint64_t whole = tenfold >> shift;
  const std::uint64_t rest = tenfold & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return whole + (rest > half || (rest == half && (whole & 1) != 0));
}

}  // namespace

namespace {

// A coordinate as the signed number of tenths it is written with. A point
// far off the figure (a mark of a wild value) stays a valid number; the
// figure clips it.
std::int64_t SignedTenths(double value) {
  if (!std::isfinite(value)) value = 0.0;
  value = std::clamp(value, -1.0e6, 1.0e6);
  const auto tenths = static_cast<std::int64_t>(RoundedTenths(value));
  return value < 0.0 ? -tenths : tenths;
}

// Integer arithmetic, for speed: a figure of a hundred members writes tens
// of thousands of coordinates. A zero is written without a sign, a whole
// number without ".0", and, where leadingZero is false, a number below one
// without its "0" (".5", as path data allows).
void AppendTenths(std::string& out, std::int64_t tenths, bool leadingZero = true) {
  if (tenths < 0) out += '-';
  const std::uint64_t magnitude = tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
  if (magnitude >= 10 || leadingZero || magnitude == 0) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude / 10);
    out.append(digits, result.ptr);
  }
  if (magnitude % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + magnitude % 10);
  }
}

}  // namespace

void AppendCoordinate(std::string& out, double value) { AppendTenths(out, SignedTenths(value)); }

namespace {

void AppendAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendCoordinate(out, value);
  out += '"';
}

void AppendClass(std::string& out, std::string_view style) {
  if (style.empty()) return;
  out += " class=\"";
  out += EscapeHtml(style);
  out += '"';
}

void AppendPoints(std::string& out, std::span<const Point> points) {
  out += " points=\"";
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k != 0) out += ' ';
    AppendCoordinate(out, points[k].x);
    out += ',';
    AppendCoordinate(out, points[k].y);
  }
  out += '"';
}

void WriteLine(std::string& out, Point a, Point b, std::string_view style) {
  out += "<line";
  AppendAttribute(out, "x1", a.x);
  AppendAttribute(out, "y1", a.y);
  AppendAttribute(out, "x2", b.x);
  AppendAttribute(out, "y2", b.y);
  AppendClass(out, style);
  out += "/>\n";
}

void WritePoly(std::string& out, std::string_view element, std::span<const Point> points,
               std::string_view style) {
  out += '<';
  out += element;
  AppendPoints(out, points);
  AppendClass(out, style);
  out += "/>\n";
}

// The filled head of an arrow pointing along the unit vector (dx, dy).
void WriteArrowHead(std::string& out, Point head, double dx, double dy, std::string_view style) {
  constexpr double Length = 8.0;
  constexpr double HalfWidth = 3.5;
  const Point base{head.x - Length * dx, head.y - Length * dy};
  const Point corners[3] = {head,
                            {base.x - HalfWidth * dy, base.y + HalfWidth * dx},
                            {base.x + HalfWidth * dy, base.y - HalfWidth * dx}};
  WritePoly(out, "polygon", corners, style);
}

void WriteArrow(std::string& out, Point tail, Point head, std::string_view style) {
  const double dx = head.x - tail.x;
  const double dy = head.y - tail.y;
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0)) return;
  WriteLine(out, tail, {head.x - 6.0 * dx / length, head.y - 6.0 * dy / length}, style);
  WriteArrowHead(out, head, dx / length, dy / length, style);
}

// The arc of a moment arrow: angles counterclockwise on the page, leaving
// a gap at the lower right so that it reads as a turning arrow, not as a
// ring.
constexpr int MomentArcSteps = 18;
constexpr double MomentArcFrom = -50.0 * std::numbers::pi / 180.0;
constexpr double MomentArcTo = 220.0 * std::numbers::pi / 180.0;

void WriteMomentArrow(std::string& out, Point centre, double radius, bool counterclockwise,
                      std::string_view style) {
  constexpr int Steps = MomentArcSteps;
  constexpr double From = MomentArcFrom;
  constexpr double To = MomentArcTo;
  const std::vector<Point> points = MomentArrowArc(centre, radius);
  WritePoly(out, "polyline", points, std::string(style) + " open");
  // The head sits at the end the arrow turns towards, along the tangent.
  const double t = counterclockwise ? To : From;
  const double sign = counterclockwise ? 1.0 : -1.0;
  const Point head = counterclockwise ? points[Steps] : points[0];
  WriteArrowHead(out, {head.x - sign * 3.0 * std::sin(t), head.y - sign * 3.0 * std::cos(t)},
                 -sign * std::sin(t), -sign * std::cos(t), style);
}

void WriteShape(std::string& out, const Shape& shape) {
  const std::vector<Point>& p = shape.points;
  switch (shape.kind) {
    case ShapeKind::Line:
      if (p.size() == 2) {
        WriteLine(out, p[0], p[1], shape.style);
      } else if (p.size() > 2) {
        WritePoly(out, "polyline", p, shape.style);
      }
      return;
    case ShapeKind::Area:
      if (p.size() >= 3) WritePoly(out, "polygon", p, shape.style);
      return;
    case ShapeKind::Circle:
      if (p.empty()) return;
      out += "<circle";
      AppendAttribute(out, "cx", p[0].x);
      AppendAttribute(out, "cy", p[0].y);
      AppendAttribute(out, "r", shape.radius);
      AppendClass(out, shape.style);
      out += "/>\n";
      return;
    case ShapeKind::Box:
      if (p.size() < 2) return;
      out += "<rect";
      AppendAttribute(out, "x", std::min(p[0].x, p[1].x));
      AppendAttribute(out, "y", std::min(p[0].y, p[1].y));
      AppendAttribute(out, "width", std::abs(p[1].x - p[0].x));
      AppendAttribute(out, "height", std::abs(p[1].y - p[0].y));
      AppendClass(out, shape.style);
      out += "/>\n";
      return;
    case ShapeKind::Arrow:
      if (p.size() == 2) WriteArrow(out, p[0], p[1], shape.style);
      return;
    case ShapeKind::MomentArrow:
      if (!p.empty()) WriteMomentArrow(out, p[0], shape.radius, shape.counterclockwise, shape.style);
      return;
  }
}

void OpenGroup(std::string& out, std::string_view groupStyle, int member) {
  out += "<g class=\"";
  out += EscapeHtml(groupStyle);
  out += "\" data-member=\"";
  out += std::to_string(member);
  out += "\">\n";
}

// Path data of a layer: numbers in tenths, each after a space unless its
// sign parts it from the one before.
void AppendPathNumber(std::string& out, std::int64_t tenths) {
  if (tenths >= 0 && !out.empty() && out.back() != 'M' && out.back() != 'l' && out.back() != 'a') out += ' ';
  AppendTenths(out, tenths, false);
}

struct PageTenths {
  std::int64_t x, y;
  bool operator==(const PageTenths&) const = default;
};

std::vector<PageTenths> TenthsOf(std::span<const Point> points) {
  std::vector<PageTenths> t;
  t.reserve(points.size());
  for (const Point& p : points) {
    const PageTenths q{SignedTenths(p.x), SignedTenths(p.y)};
    // A point that rounds onto the one before draws nothing of its own,
    // nor does one that the step to q continues straight on from (a
    // diagram's straight stretches: a shear of a uniform load, an axis).
    if (!t.empty() && t.back() == q) continue;
    if (t.size() >= 2) {
      const PageTenths& a = t[t.size() - 2];
      const PageTenths& b = t.back();
      const std::int64_t ux = b.x - a.x, uy = b.y - a.y, vx = q.x - b.x, vy = q.y - b.y;
      if (ux * vy == uy * vx && ux * vx + uy * vy > 0) {
        t.back() = q;
        continue;
      }
    }
    t.push_back(q);
  }
  return t;
}

// The points from the first as a move and relative steps: the same points
// as the absolute coordinates would give, since the steps are exact
// differences of the written tenths.
void AppendSubpath(std::string& d, const std::vector<PageTenths>& t, bool closed) {
  d += 'M';
  AppendPathNumber(d, t[0].x);
  AppendPathNumber(d, t[0].y);
  if (t.size() > 1) d += 'l';
  for (std::size_t k = 1; k < t.size(); ++k) {
    AppendPathNumber(d, t[k].x - t[k - 1].x);
    AppendPathNumber(d, t[k].y - t[k - 1].y);
  }
  if (closed) d += 'z';
}

// A shape as a subpath of its layer. Every area turns the same way on the
// page, so that where fills of one style overlap (at a joint) the nonzero
// rule fills their union and leaves no hole.
void AppendToLayer(std::string& d, const Shape& shape) {
  switch (shape.kind) {
    case ShapeKind::Line: {
      if (shape.points.size() < 2) return;
      const std::vector<PageTenths> t = TenthsOf(shape.points);
      AppendSubpath(d, t, false);
      return;
    }
    case ShapeKind::Area: {
      if (shape.points.size() < 3) return;
      std::vector<PageTenths> t = TenthsOf(shape.points);
      if (t.size() > 1 && t.back() == t.front()) t.pop_back();
      if (t.size() < 3) return;
      std::int64_t twiceArea = 0;
      for (std::size_t k = 0, j = t.size() - 1; k < t.size(); j = k++) twiceArea += t[j].x * t[k].y - t[k].x * t[j].y;
      if (twiceArea < 0) std::reverse(t.begin(), t.end());
      AppendSubpath(d, t, true);
      return;
    }
    case ShapeKind::Circle: {
      if (shape.points.empty()) return;
      const std::int64_t r = SignedTenths(shape.radius);
      if (r <= 0) return;
      d += 'M';
      AppendPathNumber(d, SignedTenths(shape.points[0].x) - r);
      AppendPathNumber(d, SignedTenths(shape.points[0].y));
      // Two half turns: an arc cannot end where it starts.
      for (const std::int64_t across : {2 * r, -2 * r}) {
        d += 'a';
        AppendPathNumber(d, r);
        AppendPathNumber(d, r);
        d += " 0 1 0";
        AppendPathNumber(d, across);
        AppendPathNumber(d, 0);
      }
      return;
    }
    default: return;
  }
}

// The shapes by layers (Figure::layered): one path for each kind of
// Line, Area and Circle and each style; the other shapes each on their own.
// A layer comes after every layer whose shape comes before one of its own
// in the same member (a member's fill over its axis, its outline over its
// fill), otherwise in the order of the layers' first shapes.
void WriteLayers(std::string& out, const std::vector<Shape>& shapes) {
  struct Layer {
    const Shape* first;
    std::string d;
    std::vector<std::size_t> after;  // the layers drawn before this one
  };
  std::vector<Layer> layers;
  std::size_t previous = 0;
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    const Shape& shape = shapes[k];
    const bool joined = shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Area || shape.kind == ShapeKind::Circle;
    std::size_t at = layers.size();
    if (joined) {
      for (std::size_t q = 0; q < layers.size(); ++q) {
        if (layers[q].first->kind == shape.kind && layers[q].first->style == shape.style) at = q;
      }
    }
    if (at == layers.size()) layers.push_back({&shape, {}, {}});
    if (joined) AppendToLayer(layers[at].d, shape);
    if (k > 0 && shape.member != 0 && shapes[k - 1].member == shape.member && previous != at) {
      std::vector<std::size_t>& after = layers[at].after;
      if (std::find(after.begin(), after.end(), previous) == after.end()) after.push_back(previous);
    }
    previous = at;
  }
  // The first layer whose layers before it are all written; the first not
  // yet written where they wait on each other in a ring.
  std::vector<bool> written(layers.size(), false);
  for (std::size_t count = 0; count < layers.size(); ++count) {
    std::size_t next = layers.size();
    for (std::size_t q = 0; q < layers.size() && next == layers.size(); ++q) {
      if (written[q]) continue;
      const std::vector<std::size_t>& after = layers[q].after;
      if (std::all_of(after.begin(), after.end(), [&](std::size_t b) { return written[b]; })) next = q;
    }
    if (next == layers.size()) next = static_cast<std::size_t>(std::find(written.begin(), written.end(), false) - written.begin());
    written[next] = true;
    const Layer& layer = layers[next];
    const ShapeKind kind = layer.first->kind;
    if (kind != ShapeKind::Line && kind != ShapeKind::Area && kind != ShapeKind::Circle) {
      WriteShape(out, *layer.first);
      continue;
    }
    if (layer.d.empty()) continue;
    out += "<path d=\"";
    out += layer.d;
    out += '"';
    // A line has no inside: an open polyline of the layer must not be filled.
    if (kind == ShapeKind::Line) out += " fill=\"none\"";
    AppendClass(out, layer.first->style);
    out += "/>\n";
  }
}

}  // namespace

std::vector<Point> MomentArrowArc(Point centre, double radius) {
  std::vector<Point> points;
  for (int k = 0; k <= MomentArcSteps; ++k) {
    const double t = MomentArcFrom + (MomentArcTo - MomentArcFrom) * k / MomentArcSteps;
    points.push_back({centre.x + radius * std::cos(t), centre.y - radius * std::sin(t)});
  }
  return points;
}

std::string WriteSvg(const Figure& figure) {
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 ";
  AppendCoordinate(out, figure.viewTop);
  out += ' ';
  AppendCoordinate(out, figure.width);
  out += ' ';
  AppendCoordinate(out, figure.height);
  out += "\" width=\"";
  AppendCoordinate(out, figure.width);
  out += "\" role=\"img\" aria-label=\"";
  out += EscapeHtml(figure.title);
  out += '"';
  AppendClass(out, figure.style);
  out += ">\n";
  // The shapes of one member in one group, where the figure asks for it.
  int open = 0;
  const bool layers = figure.layered;
  if (layers) WriteLayers(out, figure.shapes);
  for (const Shape& shape : layers ? std::span<const Shape>() : std::span<const Shape>(figure.shapes)) {
    const int member = figure.groupStyle.empty() ? 0 : shape.member;
    if (member != open) {
      if (open != 0) out += "</g>\n";
      if (member != 0) OpenGroup(out, figure.groupStyle, member);
      open = member;
    }
    WriteShape(out, shape);
  }
  if (open != 0) out += "</g>\n";
  // Labels last, so that no line or fill covers one: leader lines first,
  // then the texts over them.
  out += "<g class=\"labels\">\n";
  for (const FigureLabel& label : figure.labels) {
    if (!label.shown || !label.leader) continue;
    WriteLine(out, label.target, LeaderEnd(label), "leader");
  }
  for (const FigureLabel& label : figure.labels) {
    if (!label.shown) continue;
    out += "<text";
    AppendAttribute(out, "x", label.at.x);
    AppendAttribute(out, "y", label.at.y);
    out += " text-anchor=\"middle\" dominant-baseline=\"central\"";
    AppendClass(out, label.style.empty() ? std::string("label") : "label " + label.style);
    out += '>';
    out += EscapeHtml(label.text);
    out += "</text>\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace planeframe
