// Where the labels of a figure go, decided on the description alone.
//
// Rules, in order of priority (lower first, then in the order given):
// - a label first tries its own place: beside its target, gap page units
//   off in the direction away, so that it reads as belonging there; a
//   value at a member's end (slide > 0) stands beside its member just
//   inside the joint, on the side away first, and moves along the member,
//   on either side, while its place is taken;
// - a label of a member stands nearer that member's axis than any other
//   (memberAxes), or is joined to its target by a leader line;
// - when that place is taken (by a label placed before, a keep-out region,
//   a member's line or the figure's edge) it tries places further round
//   the target, nearest first, and is joined to its target by a leader line
//   when it ends up off its target (more than its gap and a little);
// - a label of MustPriority searches the whole figure before giving up and
//   is then shown at its own place all the same; any other label that finds
//   no free place within reach is not shown, and an EndValue so left out is
//   counted in the figure's valuesInTablesOnly;
// - Note and Dimension labels keep the place given to them.
// No two shown labels overlap unless a Must label found no place at all.
#pragma once

#include <string_view>

#include "report/figure.h"

namespace planeframe {

// The width of a label's text in page units (11-unit type: Latin about 6.3
// units a character, CJK and kana a full 11).
double LabelTextWidth(std::string_view text);
inline constexpr double LabelHeight = 14.0;

// Fills every label's shown, at, width, height and leader, and the
// figure's valuesInTablesOnly, by the rules above, with grids of cells of
// LabelCellSizeFor(figure).
void PlaceLabels(Figure& figure);

// The same, with the labels' obstacles, the boxes of the labels placed and
// the members' axes filed in grids of cells of the given size (page units):
// any size gives the same placement, and an infinite size tests every one
// of them for every place tried.
inline constexpr double LabelCellSize = 12.0;
void PlaceLabels(Figure& figure, double cellSize);

// The cell size PlaceLabels uses: LabelCellSize for a figure of few
// obstacles; down to 3 page units for one crowded with them (a frame of
// thousands of members), so that a cell holds a handful and a place is
// tested against those alone; larger again where that would file the
// figure's lines in more than 16 cells an obstacle.
double LabelCellSizeFor(const Figure& figure);

// The same placement found the plain way, the one PlaceLabels is held to:
// every obstacle tested for every place tried, every place and every
// question about it worked out again on each pass.
void PlaceLabelsLiteral(Figure& figure);

// The distance from p to a segment, page units.
double DistanceToSegment(Point p, const LabelBarrier& segment);
// Whether DistanceToSegment(p, segment) < reach, exactly, found quicker.
bool NearerThanSegment(Point p, const LabelBarrier& segment, double reach);
// The member whose axis (figure.memberAxes) lies nearest to p, other than
// except; 0 when there is none.
int NearestMember(const Figure& figure, Point p, int except = 0);
// Whether a label of a member centred at p stands nearer its own member's
// axis than any other member's by margin page units (true for a label of
// no member).
bool StandsByItsMember(const Figure& figure, const FigureLabel& label, Point p, double margin);

// Where a shown label's leader line meets its box: the box's point nearest
// its target.
Point LeaderEnd(const FigureLabel& label);

// Whether segment ab passes through the inside of a shown label's box.
bool CrossesLabel(const FigureLabel& label, Point a, Point b);

// Whether segment ab passes through the inside of box, by clipping the
// segment to it: answered without a division where the bounds alone settle
// it, and the plain clipping (PlaceLabelsLiteral's) that it is held to.
bool SegmentCrossesBox(const KeepOut& box, Point a, Point b);
bool SegmentCrossesBoxLiteral(const KeepOut& box, Point a, Point b);

// Whether two shown labels' boxes overlap (touching is not overlapping).
bool LabelsOverlap(const FigureLabel& a, const FigureLabel& b);

}  // namespace planeframe
