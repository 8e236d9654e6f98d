// A regular frame built from a few numbers: bays side by side and storeys
// one above another, each bay with its span and each storey with its
// height, columns on every grid line, a beam across every bay at every
// floor, the base held fixed or pinned. What the workbench's generator and
// a quick study start from; the model it makes is an ordinary frame model,
// written and read like any other.
#pragma once

#include <string>
#include <vector>

#include "frame_model/frame_model.h"

namespace planeframe {

// A section with its material's modulus: one name for both.
struct RegularFrameSection {
  std::string name;
  double area = 0.0;     // A
  double inertia = 0.0;  // I
  double modulus = 0.0;  // E
};

enum class RegularFrameBase { Fixed, Pinned };

struct RegularFrameLayout {
  int bays = 1;
  int storeys = 1;
  // Bay spans from left to right and storey heights from the base up: one
  // value for each bay (storey), or a single value for all of them.
  std::vector<double> spans;
  std::vector<double> heights;
  RegularFrameBase base = RegularFrameBase::Fixed;
  RegularFrameSection column;
  RegularFrameSection beam;
  FrameUnits units;
  // Loads, each a load case of its own when not 0: a uniform load along
  // global y on every beam (force per length, negative downwards; case
  // "beam load", dead), and a force along global x at the left end of every
  // floor (case "lateral", wind).
  double beamLoad = 0.0;
  double floorLoad = 0.0;
  // Both loads in one case, named "loads" (dead), for a file that holds a
  // single load case (input.dat): the beam loads, then the floor forces.
  bool oneCase = false;
};

// The frame that layout describes, into model. Nodes level by level from the base, left
// to right on each: node (level k, grid line c) is k * (bays + 1) + c + 1,
// at x the sum of the spans left of line c and y the sum of the heights
// below level k, each summed from the left (from the base). Members storey
// by storey: the storey's columns left to right (from the lower node up),
// then the beams of the floor above it left to right. Section and material
// of each kind share its name; the title says the frame's size.
// Returns true, or false with what is wrong in error (model untouched):
// fewer than one bay or storey, a list of spans or heights of another
// length than 1 or the count, a span, height, A, I or E that is not a
// positive finite number, a load that is not finite, both loads 0 (a
// model has at least one load case), a section without a name, or the two
// sections under one name.
bool RegularFrame(const RegularFrameLayout& layout, FrameModel& model, std::string& error);

}  // namespace planeframe
