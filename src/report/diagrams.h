// The diagrams of a solved frame, one entry each in one table: what value
// is drawn along a member, on which side, in which style, and which values
// are written on it. A new diagram is one entry here and its caption in the
// table of labels.
//
// Every rule reads a member in its reading direction, not in the direction
// in which it was typed: from its left end to its right end, or from its
// lower end to its upper end when it stands vertical. A model and its twin
// with members typed j→i give the same figures.
#pragma once

#include <span>

#include "model/model_store.h"
#include "report/drawing_options.h"
#include "report/figure.h"
#include "report/labels.h"
#include "textio/formatted_io.h"

namespace planeframe {

enum class DiagramId { Moment, Shear, Axial, Deformed };

// How a diagram is drawn: ordinates off the member's axis to one scale, or
// the member's axis displaced (the deformed shape).
enum class DiagramDrawing { Ordinate, DisplacedAxis };

// How a value becomes an ordinate and a text. TensionSide: drawn on the
// side of the member in tension, written as a magnitude (M). SignedLeft:
// positive drawn on the left of the reading direction (above a beam),
// written with its sign (V, whose sign does not depend on the direction a
// member was typed). LetteredBelow: positive (compression) drawn on the
// right of the reading direction (below a beam), negative (tension) on the
// left, written as a magnitude with its letter (N).
enum class OrdinateRule { TensionSide, SignedLeft, LetteredBelow };

struct DiagramEntry {
  DiagramId id;
  const char* sectionId;  // the page's section, e.g. "bending-moment"
  const char* style;  // classes of the figure, e.g. "diagram diagram-M"
  LabelId heading;    // the page's heading of its section
  LabelId title;      // what the figure shows
  LabelId caption;    // its conventions, under the figure on the page
  DiagramDrawing drawing;
  // Ordinate diagrams: the value at x from end i in the member table's
  // signs (tf, tf m), how it is drawn and written, and the field of the
  // results file it is written in.
  double (*valueAt)(const ModelStore& s, int m, double x);
  OrdinateRule rule;
  const FieldDescriptor* field;
  bool isMoment;  // shown in the unit of moments (else of forces)
  // Whether each loaded member's interior extreme is written, with its
  // position from the member's reading start node.
  bool labelInteriorExtremes;
};

std::span<const DiagramEntry> DiagramTable();
const DiagramEntry& DiagramOf(DiagramId id);

// The figure of one diagram of a solved model: the frame's axes, for each
// member (in its own group) the diagram's fills and outline, then the
// values written on it: both member ends, each loaded member's interior
// extreme, the frame's governing values always. Values that the results
// file would show as asterisks, Infinity or NaN are written in those words
// instead of drawn, and left out of the scale. The deformed shape marks its
// round magnification and the largest nodal displacement.
Figure DescribeDiagram(const ModelStore& s, DiagramId id, const DrawingOptions& options);

// Whether member m reads from its end j to its end i (typed right to left,
// or downwards when vertical).
bool ReadsBackwards(const ModelStore& s, int m);
// The node a member's reading starts from: positions along it are given
// from this node.
int ReadingStartNode(const ModelStore& s, int m);

// The largest nodal displacement component: node, direction (1 x, 2 y)
// and value (m); node 0 when every displacement is zero or none is finite.
struct LargestDisplacement {
  int node = 0;
  int direction = 0;
  double value = 0.0;
};
LargestDisplacement FindLargestDisplacement(const ModelStore& s);

// The magnification of the deformed shape: the largest of 1, 2 and 5
// times a power of ten that draws the largest displacement at most a tenth
// of the frame's size; 0 when there is nothing to draw.
double RoundMagnification(double largest, double frameSize);

}  // namespace planeframe

namespace planeframe {

// The frame's governing values, in the member table's signs: the largest
// |M| and |V|, the largest compression (N > 0) and tension (N < 0), each
// with its member and position x from end i; member 0 where there is none
// (no tension in the frame, say). Of equal values the first member's.
struct GoverningValue {
  int member = 0;
  double x = 0.0;
  double value = 0.0;
};
struct GoverningValues {
  GoverningValue moment, shear, compression, tension;
};
GoverningValues FindGoverningValues(const ModelStore& s);
// The same among the values that do not print as zero (PrintsAsZero) once
// multiplied by factor (the display unit's, ForceFactor): a frame whose
// only tension prints as 0.00 has none.
GoverningValues FindGoverningValues(const ModelStore& s, double factor);

}  // namespace planeframe
