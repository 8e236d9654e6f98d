// The one writer of figures: a Figure as inline SVG, every shape in its
// order, the shapes of one member in one group, then every shown label
// with its leader line, over all shapes, each text with a halo (the page's
// style sheet draws it). Text is escaped here; nothing else is decided.
#pragma once

#include <string>
#include <vector>

#include "report/figure.h"

namespace planeframe {

// A figure written by layers (figure.layered) has no member groups: the
// Lines, the Areas and the Circles of one style are each one <path>, in
// integer tenths as every coordinate (the same points), areas all turned one
// way so that fills of one style that overlap fill their union. A layer
// comes after every layer that one of its shapes follows in its member (a
// fill over its member's axis, the outline over the fill), otherwise where
// its first shape stands; for a figure, such as a diagram, whose shapes of
// one style may all be drawn in one go.
std::string WriteSvg(const Figure& figure);

// A number of page units with one decimal, the precision of every
// coordinate of the page; non-finite values are written as 0.
void AppendCoordinate(std::string& out, double value);

// The points of the arc of a moment arrow (ShapeKind::MomentArrow) round
// centre, as it is drawn: most of a turn, open at the lower right.
std::vector<Point> MomentArrowArc(Point centre, double radius);

}  // namespace planeframe
