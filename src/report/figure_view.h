// Where the frame lies on a figure: the mapping of the model's global axes
// onto page units, and the page directions of its members and nodes that
// every figure asks for.
#pragma once

#include <utility>
#include <vector>

#include "model/model_store.h"
#include "report/figure.h"

namespace planeframe {

// Global (x, y) in m to page units.
struct FigureView {
  double scale;    // page units per m
  double originX;  // page x of global x = 0
  double originY;  // page y of global y = 0
  double width;
  double height;
  double frameAspect = 1.0;  // the frame's width over its height

  Point At(double x, double y) const { return {originX + scale * x, originY - scale * y}; }
};

// The box of the nodes in global axes; empty (any false) for no node.
struct FrameBox {
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  bool any = false;
  void Add(double x, double y);  // non-finite points are left out
};
FrameBox NodeBox(const ModelStore& s);

// Fits the box into a figure with margin page units all round, one scale
// for both axes, the figure shaped like the box: at most maxWidth page
// units wide and maxHeight high for the box itself.
FigureView FitView(const FrameBox& box, double margin, double maxWidth, double maxHeight);

// The view of every figure of the frame: its proportions, a tall frame a
// tall figure, a wide one the page's width.
FigureView FrameView(const FrameBox& box, double margin);
// The same for a frame whose members are typically typicalLength m long
// (MedianMemberLength): no wider than A4 portrait prints at full size (so
// that every label prints at its own size), no taller than two figures to
// a page hold, unless that draws the typical member shorter than a legible
// length: then as tall as that takes (up to a limit), and cut into bands
// (BandCuts) to print.
FigureView FrameView(const FrameBox& box, double margin, double typicalLength);
double MedianMemberLength(const ModelStore& s);

// Where a figure taller than a printed page is cut into bands: page y
// between two levels of nodes (a storey's middle, or nearer a floor where
// a label keeps its place across the middle: the page y ranges taken),
// bands of about equal height, each at most MaxBandHeight high; none for a
// figure that fits.
inline constexpr double MaxBandHeight = 860.0;
std::vector<double> BandCuts(const ModelStore& s, const FigureView& view, double figureHeight,
                             const std::vector<std::pair<double, double>>& taken = {});

// Reserves the figure's band cuts (BandCuts): sets figure.bandCuts and
// keeps labels off a strip along each cut, so that no label is cut in two.
void ReserveBandCuts(Figure& figure, const ModelStore& s, const FigureView& view);

// The bands of a figure cut at figure.bandCuts, top first: each the whole
// description seen through a window (viewTop, height), holding the shapes
// that reach into it and the labels that stand in it; the figure itself
// when it has no cuts.
std::vector<Figure> SplitIntoBands(const Figure& figure);

// " wide" for a figure of a frame at least twice as wide as it is high,
// which takes the page's whole width (the page's style sheet stretches it
// on a wide screen); "" for one drawn at its own size.
const char* FigureShapeStyle(const FigureView& view);

Point NodeAt(const ModelStore& s, const FigureView& view, int n);

// Unit vector along member m from end i to end j on the page; (1, 0) for a
// member without a drawable length.
Point PageDirection(const ModelStore& s, const FigureView& view, int m);

// The sum of the unit vectors from node n along its members, on the page:
// where the frame lies as seen from the node.
Point FrameSide(const ModelStore& s, const FigureView& view, int n);

bool ValidNode(const ModelStore& s, int n);

// Where nodes crowd on the page, only every step-th node and member is
// numbered (and the first and the last): 1 where numbers fit beside each
// node (or every number is asked for), else 5, or 10 on a frame of many
// short members.
int NumberingStep(const ModelStore& s, const FigureView& view, bool everyNumber);
bool NumberedAt(int number, int count, int step);

// The node numbers (when nodes) and member numbers of the frame as labels
// of f, every step-th of them (NumberingStep), each giving way to the
// figure's values where they compete for a place.
void AddNumberLabels(Figure& f, const ModelStore& s, const FigureView& view, bool everyNumber, bool nodes);

// Every member's axis, as a barrier that labels do not cross.
std::vector<LabelBarrier> MemberBarriers(const ModelStore& s, const FigureView& view);

}  // namespace planeframe
