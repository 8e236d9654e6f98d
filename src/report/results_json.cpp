#include "report/results_json.h"

#include <nlohmann/json.hpp>

#include "model/member_geometry.h"
#include "model/member_table.h"
#include "report/member_curves.h"

namespace planeframe {
namespace {

using Json = nlohmann::ordered_json;

// A zero without its sign (the negated end forces of the table give -0.0);
// nlohmann writes non-finite values as null.
double Number(double value) { return value == 0.0 ? 0.0 : value; }

Json ExtremeJson(const Extreme& e, double f) {
  return {{"max", Number(f * e.max)},
          {"xMax", Number(e.xMax)},
          {"min", Number(f * e.min)},
          {"xMin", Number(e.xMin)}};
}

Json ModelJson(const ModelStore& s, std::string_view firstTitle, std::string_view secondTitle,
               double f) {
  Json nodes = Json::array();
  Json nodalLoads = Json::array();
  for (int n = 1; n <= s.NodeCount; ++n) {
    nodes.push_back({{"node", n},
                     {"x", Number(s.NodeX(n))},
                     {"y", Number(s.NodeY(n))},
                     {"restraints", Json::array({s.NodeFix(1, n), s.NodeFix(2, n), s.NodeFix(3, n)})}});
    for (int k = 1; k <= 3; ++k) {
      const double value = s.NodalLoads(3 * n - 3 + k);
      if (value != 0.0) nodalLoads.push_back({{"node", n}, {"direction", k}, {"value", f * value}});
    }
  }
  Json members = Json::array();
  Json memberLoads = Json::array();
  for (int m = 1; m <= s.MemberCount; ++m) {
    members.push_back({{"member", m},
                       {"i", s.MemberNodes(1, m)},
                       {"j", s.MemberNodes(2, m)},
                       {"EA", Number(f * s.MemberEA(m))},
                       {"EI", Number(f * s.MemberEI(m))},
                       {"length", MeasureMember(s, m).length}});
    if (s.MemberUdl(m) != 0.0) memberLoads.push_back({{"member", m}, {"w", f * s.MemberUdl(m)}});
  }
  Json model;
  model["nodes"] = std::move(nodes);
  model["members"] = std::move(members);
  model["nodalLoads"] = std::move(nodalLoads);
  model["memberLoads"] = std::move(memberLoads);
  model["titles"] = Json::array({std::string(firstTitle), std::string(secondTitle)});
  return model;
}

Json ResultsPart(const ModelStore& s, const SolveOutcome& outcome, double f) {
  Json displacements = Json::array();
  Json reactions = Json::array();
  for (int n = 1; n <= s.NodeCount; ++n) {
    const int g = 3 * n - 3;
    displacements.push_back({{"node", n},
                             {"u", Number(s.Displacements(g + 1))},
                             {"v", Number(s.Displacements(g + 2))},
                             {"r", Number(s.Displacements(g + 3))}});
    reactions.push_back({{"node", n},
                         {"Ru", Number(f * s.Reactions(g + 1))},
                         {"Rv", Number(f * s.Reactions(g + 2))},
                         {"M", Number(f * s.Reactions(g + 3))}});
  }
  Json endForces = Json::array();
  Json extremes = Json::array();
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberTableRow row = MemberTableRowOf(s, m);
    endForces.push_back({{"member", m},
                         {"N1", Number(f * row.N1)},
                         {"N2", Number(f * row.N2)},
                         {"S1", Number(f * row.S1)},
                         {"S2", Number(f * row.S2)},
                         {"M1", Number(f * row.M1)},
                         {"M2", Number(f * row.M2)}});
    const MemberExtremes e = FindMemberExtremes(s, m);
    extremes.push_back({{"member", m},
                        {"M", ExtremeJson(e.M, f)},
                        {"V", ExtremeJson(e.V, f)},
                        {"N", ExtremeJson(e.N, f)}});
  }
  Json results;
  results["displacements"] = std::move(displacements);
  results["reactions"] = std::move(reactions);
  results["memberEndForces"] = std::move(endForces);
  results["memberExtremes"] = std::move(extremes);
  results["accuracyGuard"] = {{"solvedInDoublePrecision", outcome.solvedInDoublePrecision},
                              {"estimatedError", Number(outcome.singlePrecisionError)}};
  return results;
}

}  // namespace

std::string ResultsJson(const ModelStore& s, const SolveOutcome& outcome,
                        std::string_view firstTitle, std::string_view secondTitle,
                        std::string_view version, ForceUnit units) {
  const double f = ForceFactor(units);
  const std::string force(ForceName(units));
  Json document;
  document["program"] = "planeframe-report";
  document["version"] = std::string(version);
  // The unit of every kind of number in the document.
  document["units"] = {{"length", "m"},
                       {"force", force},
                       {"moment", std::string(MomentName(units))},
                       {"lineLoad", std::string(LineLoadName(units))},
                       {"EA", force},
                       {"EI", force + "·m²"},
                       {"displacement", "m"},
                       {"rotation", "rad"}};
  document["model"] = ModelJson(s, firstTitle, secondTitle, f);
  document["results"] = ResultsPart(s, outcome, f);
  // The titles are valid UTF-8 already; should one ever not be, its bad
  // bytes are replaced rather than ending the run.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace planeframe
