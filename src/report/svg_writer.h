// The one writer of figures: a Figure as inline SVG, every shape in its
// order, the shapes of one member in one group, then every shown label
// with its leader line, over all shapes, each text with a halo (the page's
// style sheet draws it). Text is escaped here; nothing else is decided.
#pragma once

#include <string>
#include <vector>

#include "report/figure.h"

namespace planeframe {

std::string WriteSvg(const Figure& figure);

// A number of page units with one decimal, the precision of every
// coordinate of the page; non-finite values are written as 0.
void AppendCoordinate(std::string& out, double value);

// The points of the arc of a moment arrow (ShapeKind::MomentArrow) round
// centre, as it is drawn: most of a turn, open at the lower right.
std::vector<Point> MomentArrowArc(Point centre, double radius);

}  // namespace planeframe
