// The one writer of figures: a Figure as inline SVG, every shape in its
// order, the shapes of one member in one group, then every shown label
// with its leader line, over all shapes, each text with a halo (the page's
// style sheet draws it). Text is escaped here; nothing else is decided.
#pragma once

#include <string>
#include <vector>

#include "report/figure.h"

namespace planeframe {

// How the shapes are written: Members, each in its order, those of one
// member in one group where the figure asks for it (figure.groupStyle);
// Layers, the Lines, the Areas and the Circles of one style each joined
// into one <path> where that style's first shape stands, in integer tenths
// as every coordinate (the same points), areas all turned one way so that
// fills of one style that overlap fill their union, and no member groups.
// A diagram of a thousand members is then a few dozen elements for a
// browser to lay out instead of ten thousand; only for a figure whose shapes
// of one style may all be drawn before those of the styles that first come
// after it (a diagram: axes, fills, outlines, joints).
enum class SvgShapes { Members, Layers };

std::string WriteSvg(const Figure& figure, SvgShapes shapes = SvgShapes::Members);

// A number of page units with one decimal, the precision of every
// coordinate of the page; non-finite values are written as 0.
void AppendCoordinate(std::string& out, double value);

// The points of the arc of a moment arrow (ShapeKind::MomentArrow) round
// centre, as it is drawn: most of a turn, open at the lower right.
std::vector<Point> MomentArrowArc(Point centre, double radius);

}  // namespace planeframe
