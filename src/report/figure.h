// A figure as data: what is drawn, computed from a model and its results,
// before anything is written. One writer (svg_writer.h) turns it into SVG
// for the report page and the browser workbench alike; the tests read it
// directly (every label on its own member, none overlapping, none dropped
// unseen).
//
// Coordinates are page units: x to the right, y down, the figure's box
// from (0, 0) to (width, height). The model's global axes (x to the right,
// y up, m) map onto them with one scale for both axes (FigureView).
#pragma once

#include <string>
#include <vector>

namespace planeframe {

struct Point {
  double x;  // page units, to the right
  double y;  // page units, downwards
};

// How a shape is drawn: Line an open polyline, Area a closed filled
// polygon, Circle round points[0] with radius, Box the rectangle spanned by
// points[0] and points[1], Arrow a straight arrow from points[0] (tail) to
// points[1] (head), MomentArrow most of a turn round points[0] with its head
// at the end it turns towards.
enum class ShapeKind { Line, Area, Circle, Box, Arrow, MomentArrow };

struct Shape {
  ShapeKind kind;
  std::vector<Point> points;
  std::string style;  // the page's style classes, e.g. "load", "positive"
  int member = 0;     // the member the shape draws, 0 for none
  double radius = 0.0;
  bool counterclockwise = false;  // MomentArrow: the way it turns on the page
};

// What a label is about; the placement and the tests treat each kind by
// its own rule.
enum class LabelKind {
  EndValue,         // a diagram's value at a member end
  InteriorExtreme,  // a diagram's extreme inside a loaded member
  Reaction,         // a support reaction, beside its arrow
  Load,             // a nodal or member load, beside its arrows
  NodeNumber,
  MemberNumber,
  Mark,             // a value that is not drawn (asterisks, NaN) or a message
  Note,             // a line about the whole figure (scale, values left out)
  Dimension,        // a bay's or a storey's length beside its dimension line
};

// Lower priorities are placed first; Must labels are always shown (moved
// with a leader line when their place is taken), the others are left out
// and counted when no place near their anchor is free.
inline constexpr int MustPriority = 0;

struct FigureLabel {
  std::string text;
  LabelKind kind;
  int member = 0;    // the member it belongs to, 0 for none
  int node = 0;      // the node it belongs to, 0 for none
  int freedom = 0;   // Reaction, Load: 1 x, 2 y, 3 moment
  Point anchor;      // the point it is about: on its member, or its node
  Point target;      // where a leader line ends (a diagram's outline)
  Point away;        // unit direction from target in which the text sits
  double gap = 4.0;  // page units between target and the text's box
  // A value at a member's end: the unit vector from the joint into the
  // member (zero for other labels) and how far along it the label may move
  // from its own place, beside the member, before it is led to its target
  // from elsewhere.
  Point along{0.0, 0.0};
  double slide = 0.0;
  int priority = 1;
  std::string style;
  // The value it writes, in the figure's units and signs (0 for labels
  // that write none), so that a reader of the description need not parse
  // the text.
  double value = 0.0;
  // Filled by PlaceLabels: whether it is shown, the centre of its box, the
  // box's size and whether a leader line joins it to its target.
  bool shown = false;
  Point at{0.0, 0.0};
  double width = 0.0;
  double height = 0.0;
  bool leader = false;
};

// A region that labels keep out of (node circles, member-number boxes).
struct KeepOut {
  double left, top, right, bottom;
};

// A segment that labels do not cross (a member's axis).
struct LabelBarrier {
  Point a;
  Point b;
};

struct Figure {
  double width = 0.0;
  double height = 0.0;
  // The page y shown at the top: a band of a taller figure shows the
  // window from viewTop to viewTop + height.
  double viewTop = 0.0;
  // Where a figure too tall for a printed page is cut into bands (page y,
  // top down), and, for a band, which of how many it is.
  std::vector<double> bandCuts;
  // The model's y (m) at the top of the frame, at each cut and at the
  // bottom of the frame, for the bands' captions.
  std::vector<double> bandLevels;
  int band = 0;
  int bands = 0;
  std::string title;      // what the figure shows, for readers without sight
  std::string style;      // classes of the whole figure, e.g. "diagram diagram-M"
  std::string groupStyle; // shapes of one member grouped under this class
  // Written by layers (svg_writer.h) in place of member groups: a diagram
  // of a thousand members is then a few dozen elements for a browser to lay
  // out instead of ten thousand.
  bool layered = false;
  std::vector<Shape> shapes;       // drawn in order, all before the labels
  std::vector<FigureLabel> labels; // drawn after every shape, each with a halo
  std::vector<KeepOut> keepOuts;
  std::vector<LabelBarrier> barriers;
  // Each member's axis on the page, member m at index m - 1: a label of a
  // member stands nearer its own axis than any other, or is joined to its
  // target by a leader line.
  std::vector<LabelBarrier> memberAxes;
  // Member-end values that found no place: the figure says how many.
  int valuesInTablesOnly = 0;
};

}  // namespace planeframe
