#include "report/json_rows.h"

namespace planeframe {

ResultsJsonValue DisplacementRowJson(int node, const std::array<double, 3>& uvr) {
  return {{"node", node}, {"u", JsonNumber(uvr[0])}, {"v", JsonNumber(uvr[1])}, {"r", JsonNumber(uvr[2])}};
}

ResultsJsonValue ReactionRowJson(int node, const std::array<double, 3>& reaction, double forceFactor) {
  const double f = forceFactor;
  return {{"node", node},
          {"Ru", JsonNumber(f * reaction[0])},
          {"Rv", JsonNumber(f * reaction[1])},
          {"M", JsonNumber(f * reaction[2])}};
}

ResultsJsonValue EndForceRowJson(int member, const std::array<double, 6>& row, double forceFactor) {
  const double f = forceFactor;
  return {{"member", member},
          {"N1", JsonNumber(f * row[0])},
          {"N2", JsonNumber(f * row[1])},
          {"S1", JsonNumber(f * row[2])},
          {"S2", JsonNumber(f * row[3])},
          {"M1", JsonNumber(f * row[4])},
          {"M2", JsonNumber(f * row[5])}};
}

ResultsJsonValue ExtremeJson(const ExtremeNumbers& e, double forceFactor) {
  return {{"max", JsonNumber(forceFactor * e.max)},
          {"xMax", JsonNumber(e.xMax)},
          {"min", JsonNumber(forceFactor * e.min)},
          {"xMin", JsonNumber(e.xMin)}};
}

ResultsJsonValue ExtremeRowJson(int member, const ExtremeNumbers& M, const ExtremeNumbers& V,
                                const ExtremeNumbers& N, double forceFactor) {
  return {{"member", member},
          {"M", ExtremeJson(M, forceFactor)},
          {"V", ExtremeJson(V, forceFactor)},
          {"N", ExtremeJson(N, forceFactor)}};
}

}  // namespace planeframe
