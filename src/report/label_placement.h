// Where the labels of a figure go, decided on the description alone.
//
// Rules, in order of priority (lower first, then in the order given):
// - a label first tries its own place: beside its target, gap page units
//   off in the direction away, so that it reads as belonging there;
// - when that place is taken (by a label placed before, a keep-out region,
//   a member's line or the figure's edge) it tries places further round
//   the target, nearest first, and is joined to its target by a leader line
//   when it ends up more than a label's height from its own place;
// - a label of MustPriority searches the whole figure before giving up and
//   is then shown at its own place all the same; any other label that finds
//   no free place within reach is not shown, and an EndValue so left out is
//   counted in the figure's valuesInTablesOnly;
// - Note labels keep the place given to them.
// No two shown labels overlap unless a Must label found no place at all.
#pragma once

#include <string_view>

#include "report/figure.h"

namespace planeframe {

// The width of a label's text in page units (11-unit type: Latin about 6.3
// units a character, CJK and kana a full 11).
double LabelTextWidth(std::string_view text);
inline constexpr double LabelHeight = 14.0;

void PlaceLabels(Figure& figure);

// The same, with the labels' obstacles filed in a grid of cells of the
// given size (page units): any size gives the same placement, and an
// infinite size tests every obstacle for every place tried.
inline constexpr double LabelCellSize = 48.0;
void PlaceLabels(Figure& figure, double cellSize);

// Whether two shown labels' boxes overlap (touching is not overlapping).
bool LabelsOverlap(const FigureLabel& a, const FigureLabel& b);

}  // namespace planeframe
