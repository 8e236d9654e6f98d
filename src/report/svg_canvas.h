// The drawing primitives of report.html: text made safe for HTML, numbers as
// the results file prints them, and inline SVG figures whose page units
// keep their size whatever the model's scale.
//
// A figure maps the model's global axes (x to the right, y up, m) onto page
// units (x to the right, y down, 720 units across an A4 text width) with
// one scale for both axes. Everything that is not geometry (labels, arrows,
// support symbols, diagram ordinates) is sized in page units.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "textio/formatted_io.h"

namespace planeframe::svg {

// Width of every figure in page units; CSS fits it to the page.
inline constexpr double FigureWidth = 720.0;

// text with &, <, >, " and ' replaced by entities, safe in element content
// and in quoted attribute values alike.
std::string EscapeHtml(std::string_view text);

// The value as the field descriptor d of the results file renders it
// (RenderField: the same digits, asterisks when too wide, Infinity, NaN),
// without the blanks around it.
std::string FieldText(const FieldDescriptor& d, double value);

// Whether a field text shows a number, not asterisks, Infinity or NaN:
// only such values are drawn to scale.
bool ShowsNumber(std::string_view fieldText);

// A short text of a value given in the input or derived for a label (loads,
// scale factors): at most digits significant digits, Infinity or NaN as
// words.
std::string ShortNumber(double value, int digits = 4);

struct Point {
  double x;  // page units, to the right
  double y;  // page units, downwards
};

// The mapping of one figure: global (x, y) in m to page units.
struct View {
  double scale;  // page units per m
  double originX;
  double originY;  // page y of global y = 0
  double width;
  double height;

  Point At(double x, double y) const { return {originX + scale * x, originY - scale * y}; }
};

// Fits the box [minX, maxX] x [minY, maxY] (m) into the figure width with
// margin page units all round; the height follows from the box, at most
// maxDrawnHeight page units for the box itself.
View FitView(double minX, double maxX, double minY, double maxY, double margin,
             double maxDrawnHeight);

// Appends to out. Every text passed in is escaped here; cls names CSS
// classes of the page's style sheet.
void OpenFigure(std::string& out, const View& view, std::string_view label);
void CloseFigure(std::string& out);
void Line(std::string& out, Point a, Point b, std::string_view cls);
void Polyline(std::string& out, std::span<const Point> points, std::string_view cls);
void Polygon(std::string& out, std::span<const Point> points, std::string_view cls);
void Circle(std::string& out, Point centre, double radius, std::string_view cls);
void Rectangle(std::string& out, Point corner, double width, double height, std::string_view cls);
// anchor: "start", "middle" or "end"; the text is centred vertically on p.
void Text(std::string& out, Point p, std::string_view text, std::string_view anchor,
          std::string_view cls);
// A straight arrow from tail to head, the head drawn as a filled triangle.
void Arrow(std::string& out, Point tail, Point head, std::string_view cls);
// A curved arrow on a circle round centre, as a moment is drawn: most of a
// turn, the head at its end, turning counterclockwise on the page or
// clockwise.
void MomentArrow(std::string& out, Point centre, double radius, bool counterclockwise,
                 std::string_view cls);
// Opens and closes a group; attributes are appended as given (the caller's
// own fixed text, never input).
void OpenGroup(std::string& out, std::string_view attributes);
void CloseGroup(std::string& out);

// A number of page units with one decimal, the precision of every
// coordinate of the page.
void AppendCoordinate(std::string& out, double value);

}  // namespace planeframe::svg
