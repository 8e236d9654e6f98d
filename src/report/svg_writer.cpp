#include "report/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <span>

#include "report/text_format.h"

namespace planeframe {

void AppendCoordinate(std::string& out, double value) {
  // A point far off the figure (a mark of a wild value) stays a valid
  // number; the figure clips it.
  if (!std::isfinite(value)) value = 0.0;
  value = std::clamp(value, -1.0e6, 1.0e6);
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
  std::string_view digits(text, static_cast<std::size_t>(result.ptr - text));
  if (digits == "-0.0") digits = "0.0";
  if (digits.ends_with(".0")) digits.remove_suffix(2);
  out += digits;
}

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

void WriteMomentArrow(std::string& out, Point centre, double radius, bool counterclockwise,
                      std::string_view style) {
  // Angles counterclockwise on the page; the arc leaves a gap at the lower
  // right so that it reads as a turning arrow, not as a ring.
  constexpr int Steps = 18;
  constexpr double From = -50.0 * std::numbers::pi / 180.0;
  constexpr double To = 220.0 * std::numbers::pi / 180.0;
  Point points[Steps + 1];
  for (int k = 0; k <= Steps; ++k) {
    const double t = From + (To - From) * k / Steps;
    points[k] = {centre.x + radius * std::cos(t), centre.y - radius * std::sin(t)};
  }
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

}  // namespace

std::string WriteSvg(const Figure& figure) {
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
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
  for (const Shape& shape : figure.shapes) {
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
    // From the target to the nearest point of the label's box.
    const Point end{std::clamp(label.target.x, label.at.x - label.width / 2.0, label.at.x + label.width / 2.0),
                    std::clamp(label.target.y, label.at.y - label.height / 2.0, label.at.y + label.height / 2.0)};
    WriteLine(out, label.target, end, "leader");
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
