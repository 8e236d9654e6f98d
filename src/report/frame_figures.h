// The figures of report.html, each one inline <svg> appended to a page:
// the structure with its supports and loads, the deformed shape, the
// diagrams of M, V and N, and the support reactions.
//
// Values that the results file would show as asterisks, Infinity or NaN are
// written on the figure in those words and left out of its scale.
#pragma once

#include <string>
#include <string_view>

#include "model/model_store.h"

namespace planeframe {

// The freedom that an unstable structure cannot hold, marked in red on the
// structure with the message beside it; node 0 marks nothing.
struct UnstableMark {
  int node = 0;
  int freedom = 0;  // 1 u, 2 v, 3 rotation
  std::string_view message;
};

// Members with their numbers, nodes with their numbers, the supports by
// their restraint codes, the nodal loads (NodalLoads) and the member loads.
void DrawStructure(std::string& out, const ModelStore& s, const UnstableMark& mark);

// The undeformed frame dashed and the elastic curve of every member solid,
// displacements magnified so that the largest is a tenth of the frame's
// size, the factor written on the figure.
void DrawDeformedShape(std::string& out, const ModelStore& s);

enum class Diagram { Moment, Shear, Axial };

// One diagram of internal forces over the whole frame, one group
// <g class="member-diagram" data-member="m"> per member: the ordinates to
// one scale, the values at both ends and an interior extreme of a loaded
// member with its position.
void DrawDiagram(std::string& out, const ModelStore& s, Diagram diagram);

// The frame with the reaction at every restrained freedom as an arrow (a
// curved one for a moment) with its value.
void DrawReactions(std::string& out, const ModelStore& s);

}  // namespace planeframe
