/*
 * Builds SVG figures as text, each drawing function appending its element to the caller's string.
 * FitView fixes the scale and origin, View::At turns model points into page points, and the
 * drawing functions take those page points. A figure is written in order: OpenFigure, the shapes,
 * CloseFigure; since SVG paints in document order, a later shape covers an earlier one. Numbers in
 * geometry go through AppendCoordinate, so they share one precision and stay finite.
 */
#include "report/svg_canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace planeframe::svg {

// Each character of the input is looked at once, so the & of an entity just written is not escaped
// again. Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FieldText(const FieldDescriptor& d, double value) {
  char field[64];
  // The field is rendered into a fixed buffer, so a descriptor wider than 64 is cut to the
  // buffer's size.
  const int width = std::min(d.width, static_cast<int>(sizeof field));
  FieldDescriptor one = d;
  // One value fills one field, whatever repeat count the record format carries.
  one.repeat = 1;
  one.width = width;
  RenderField(one, OutputItem(value), field);
  int first = 0;
  int last = width;
  while (first < last && field[first] == ' ') ++first;
  while (last > first && field[last - 1] == ' ') --last;
  // A field of blanks alone ends with first == last and gives an empty string, which ShowsNumber
  // rejects.
  return std::string(field + first, field + last);
}

bool ShowsNumber(std::string_view fieldText) {
  return !fieldText.empty() && fieldText.find('*') == std::string_view::npos &&
         fieldText.find("Infinity") == std::string_view::npos &&
         fieldText.find("NaN") == std::string_view::npos;
}

std::string ShortNumber(double value, int digits) {
  // Handled before snprintf, which would spell these values "nan" and "inf", unlike the words
  // ShowsNumber looks for.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char text[32];
  // With 4 digits, 1234.56 gives "1235" and 12346 gives "1.235e+04"; trailing zeros are dropped,
  // so 0.5 stays "0.5".
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  if (std::string_view(text) == "-0") return "0";
  return text;
}

View FitView(double minX, double maxX, double minY, double maxY, double margin,
             double maxDrawnHeight) {
  const double across = FigureWidth - 2.0 * margin;
  const double spanX = maxX - minX;
  const double spanY = maxY - minY;
  double scale = 1.0;
  // The tighter direction sets the scale. With margin 60, a 12 m by 6 m box and maxDrawnHeight
  // 400, it is min(600 / 12, 400 / 6) = 50, and the figure is 6 * 50 + 120 = 420 high.
  if (spanX > 0.0 && spanY > 0.0) {
    scale = std::min(across / spanX, maxDrawnHeight / spanY);
  } else if (spanX > 0.0) {
    scale = across / spanX;
  } else if (spanY > 0.0) {
    scale = maxDrawnHeight / spanY;
  }
  // A tiny span can make the quotient overflow and an infinite one makes it zero; 1 keeps the
  // mapping usable. A single point, with both spans zero, also keeps the scale of 1 set above.
  if (!std::isfinite(scale) || scale <= 0.0) scale = 1.0;
  View view;
  view.scale = scale;
  view.width = FigureWidth;
  view.height = spanY * scale + 2.0 * margin;
  // Centres the box when the height set the scale and width is left over; minX lands on the left
  // edge of the drawn box.
  view.originX = margin + (across - spanX * scale) / 2.0 - minX * scale;
  // View::At subtracts y, so maxY lands on the top margin.
  view.originY = margin + maxY * scale;
  return view;
}

void AppendCoordinate(std::string& out, double value) {
  // A point far off the figure (a mark of a wild value) stays a valid
  // number; the figure clips it.
  if (!std::isfinite(value)) value = 0.0;
  // The limit also bounds the text: "-1000000.0" is the longest, so to_chars cannot run out of the
  // buffer.
  value = std::clamp(value, -1.0e6, 1.0e6);
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
  std::string_view digits(text, static_cast<std::size_t>(result.ptr - text));
  // The sign goes first, then the suffix: -0.04 becomes "-0.0", "0.0" and at last "0". 12.34 gives
  // "12.3" and 12.0 gives "12".
  if (digits == "-0.0") digits = "0.0";
  if (digits.ends_with(".0")) digits.remove_suffix(2);
  out += digits;
}

namespace {

void AppendPoint(std::string& out, Point p) {
  AppendCoordinate(out, p.x);
  out += ',';
  AppendCoordinate(out, p.y);
}

void AppendAttribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendCoordinate(out, value);
  out += '"';
}

void AppendClass(std::string& out, std::string_view cls) {
  if (cls.empty()) return;
  out += " class=\"";
  out += cls;
  out += '"';
}

void AppendPoints(std::string& out, std::span<const Point> points) {
  out += " points=\"";
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (k != 0) out += ' ';
    AppendPoint(out, points[k]);
  }
  out += '"';
}

}  // namespace

void OpenFigure(std::string& out, const View& view, std::string_view label) {
  // The view box starts at 0 0, the corner from which FitView measures its margins.
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
  AppendCoordinate(out, view.width);
  out += ' ';
  AppendCoordinate(out, view.height);
  out += "\" role=\"img\" aria-label=\"";
  out += EscapeHtml(label);
  out += "\">\n";
}

void CloseFigure(std::string& out) { out += "</svg>\n"; }

void Line(std::string& out, Point a, Point b, std::string_view cls) {
  out += "<line";
  AppendAttribute(out, "x1", a.x);
  AppendAttribute(out, "y1", a.y);
  AppendAttribute(out, "x2", b.x);
  AppendAttribute(out, "y2", b.y);
  AppendClass(out, cls);
  out += "/>\n";
}

void Polyline(std::string& out, std::span<const Point> points, std::string_view cls) {
  out += "<polyline";
  AppendPoints(out, points);
  AppendClass(out, cls);
  out += "/>\n";
}

// Unlike a polyline, the element closes itself from the last point to the first, so the first
// point need not be repeated.
void Polygon(std::string& out, std::span<const Point> points, std::string_view cls) {
  out += "<polygon";
  AppendPoints(out, points);
  AppendClass(out, cls);
  out += "/>\n";
}

void Circle(std::string& out, Point centre, double radius, std::string_view cls) {
  out += "<circle";
  AppendAttribute(out, "cx", centre.x);
  AppendAttribute(out, "cy", centre.y);
  AppendAttribute(out, "r", radius);
  AppendClass(out, cls);
  out += "/>\n";
}

void Rectangle(std::string& out, Point corner, double width, double height, std::string_view cls) {
  out += "<rect";
  AppendAttribute(out, "x", corner.x);
  AppendAttribute(out, "y", corner.y);
  AppendAttribute(out, "width", width);
  AppendAttribute(out, "height", height);
  AppendClass(out, cls);
  out += "/>\n";
}

void Text(std::string& out, Point p, std::string_view text, std::string_view anchor,
          std::string_view cls) {
  out += "<text";
  AppendAttribute(out, "x", p.x);
  AppendAttribute(out, "y", p.y);
  out += " text-anchor=\"";
  out += anchor;
  out += "\" dominant-baseline=\"central\"";
  AppendClass(out, cls);
  out += '>';
  // The text is escaped here, so callers pass it raw; escaped text would show its entities.
  out += EscapeHtml(text);
  out += "</text>\n";
}

namespace {

// The filled head of an arrow pointing along the unit vector (dx, dy).
void ArrowHead(std::string& out, Point head, double dx, double dy, std::string_view cls) {
  constexpr double Length = 8.0;
  constexpr double HalfWidth = 3.5;
  // The base lies 8 units behind the tip, and (-dy, dx) is the direction across the arrow. For a
  // tip at (100, 50) pointing right the corners are (92, 53.5) and (92, 46.5).
  const Point base{head.x - Length * dx, head.y - Length * dy};
  const Point corners[3] = {head,
                            {base.x - HalfWidth * dy, base.y + HalfWidth * dx},
                            {base.x + HalfWidth * dy, base.y - HalfWidth * dx}};
  Polygon(out, corners, cls);
}

}  // namespace

void Arrow(std::string& out, Point tail, Point head, std::string_view cls) {
  const double dx = head.x - tail.x;
  const double dy = head.y - tail.y;
  const double length = std::hypot(dx, dy);
  // Without a length there is no direction to divide out, so nothing is drawn.
  if (!(length > 0.0)) return;
  // The shaft stops 6 units short of the tip, inside the 8-unit head, so its blunt end does not
  // show beside the point.
  Line(out, tail, {head.x - 6.0 * dx / length, head.y - 6.0 * dy / length}, cls);
  ArrowHead(out, head, dx / length, dy / length, cls);
}

void MomentArrow(std::string& out, Point centre, double radius, bool counterclockwise,
                 std::string_view cls) {
  // Angles counterclockwise on the page; the arc leaves a gap at the lower
  // right so that it reads as a turning arrow, not as a ring.
  constexpr int Steps = 18;
  // The arc covers 270 degrees in 18 steps of 15, which makes 19 points.
  constexpr double From = -50.0 * std::numbers::pi / 180.0;
  constexpr double To = 220.0 * std::numbers::pi / 180.0;
  Point points[Steps + 1];
  for (int k = 0; k <= Steps; ++k) {
    const double t = From + (To - From) * k / Steps;
    // The sine is subtracted because page y runs downwards; adding it would reverse the turning
    // sense.
    points[k] = {centre.x + radius * std::cos(t), centre.y - radius * std::sin(t)};
  }
  // The extra class sets the arc apart from the filled head, which gets cls alone.
  Polyline(out, points, std::string(cls) + " open");
  // The head sits at the end the arrow turns towards, along the tangent.
  const double t = counterclockwise ? To : From;
  const double sign = counterclockwise ? 1.0 : -1.0;
  const Point head = counterclockwise ? points[Steps] : points[0];
  // On the page the tangent for growing t is (-sin t, -cos t), and sign reverses it for a
  // clockwise arrow. The tip is moved 3 units on along it, so the 8-unit head overlaps the arc's
  // end instead of starting beyond it.
  ArrowHead(out, {head.x - sign * 3.0 * std::sin(t), head.y - sign * 3.0 * std::cos(t)},
            -sign * std::sin(t), -sign * std::cos(t), cls);
}

// Each call needs a matching CloseGroup before the figure is closed, or the elements do not nest.
void OpenGroup(std::string& out, std::string_view attributes) {
  out += "<g";
  if (!attributes.empty()) {
    out += ' ';
    out += attributes;
  }
  out += ">\n";
}

void CloseGroup(std::string& out) { out += "</g>\n"; }

}  // namespace planeframe::svg
