// The diagrams of a solved frame, one entry each in one table: what value
// is drawn along a member, on which side, in which style, and which values
// are written on it. A new diagram is one entry here (and its caption on
// the page).
#pragma once

#include <span>

#include "model/model_store.h"
#include "report/figure.h"
#include "report/drawing_options.h"
#include "textio/formatted_io.h"

namespace planeframe {

enum class DiagramId { Moment, Shear, Axial, Deformed };

// How a diagram is drawn: ordinates off the member's axis to one scale, or
// the member's axis displaced (the deformed shape).
enum class DiagramDrawing { Ordinate, DisplacedAxis };

// On which side of a member a positive ordinate stands. TensionSide: the
// side in tension for the member table's sign of M (its right-hand side
// walking from end i to end j), so that the moment is drawn on the fibre it
// stretches. MemberLeft: the member's +y side walking from end i to end j.
enum class OrdinateSide { TensionSide, MemberLeft };

struct DiagramEntry {
  DiagramId id;
  const char* style;  // classes of the figure, e.g. "diagram diagram-M"
  const char* title;  // what the figure shows
  DiagramDrawing drawing;
  // Ordinate diagrams: the value at x from end i (tf, tf m), its extremes
  // along the member, and the field of the results file it is written in.
  double (*valueAt)(const ModelStore& s, int m, double x);
  OrdinateSide side;
  const FieldDescriptor* field;
  // Whether a loaded member's interior extremes are written with their
  // positions.
  bool labelInteriorExtremes;
};

std::span<const DiagramEntry> DiagramTable();
const DiagramEntry& DiagramOf(DiagramId id);

// The figure of one diagram of a solved model: the frame's axes, for each
// member (in its own group) the diagram's outline and fills, then the
// values written on it. Values that the results file would show as
// asterisks, Infinity or NaN are written in those words instead of drawn,
// and left out of the scale.
Figure DescribeDiagram(const ModelStore& s, DiagramId id, const DrawingOptions& options);

}  // namespace planeframe
