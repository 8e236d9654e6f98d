// The rows of results.json that a legacy model and a frame model share: a
// node's displacements and reactions, a member's end forces and extremes,
// under the same keys in the same order, for ResultsJson (results_json.h)
// and FrameResultsJson (frame_results_json.h) alike.
//
// Every force and moment is multiplied by forceFactor (the display unit's);
// lengths, positions and rotations are written as given. A zero is written
// without its sign, a value that is not finite as null.
#pragma once

#include <array>

#include <nlohmann/json.hpp>

namespace planeframe {

using ResultsJsonValue = nlohmann::ordered_json;

// A zero without its sign (negated end forces give -0.0); nlohmann writes
// non-finite values as null.
inline double JsonNumber(double value) { return value == 0.0 ? 0.0 : value; }

// {"node", "u", "v", "r"}
ResultsJsonValue DisplacementRowJson(int node, const std::array<double, 3>& uvr);

// {"node", "Ru", "Rv", "M"}
ResultsJsonValue ReactionRowJson(int node, const std::array<double, 3>& reaction, double forceFactor);

// {"member", "N1", "N2", "S1", "S2", "M1", "M2"}, the member table's values
// in that order.
ResultsJsonValue EndForceRowJson(int member, const std::array<double, 6>& row, double forceFactor);

// The largest and smallest value along a member and their distances from
// end i.
struct ExtremeNumbers {
  double max = 0.0;
  double xMax = 0.0;
  double min = 0.0;
  double xMin = 0.0;
};

// {"max", "xMax", "min", "xMin"}
ResultsJsonValue ExtremeJson(const ExtremeNumbers& e, double forceFactor);

// {"member", "M", "V", "N"}, each an ExtremeJson.
ResultsJsonValue ExtremeRowJson(int member, const ExtremeNumbers& M, const ExtremeNumbers& V,
                                const ExtremeNumbers& N, double forceFactor);

}  // namespace planeframe
