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

Json ExtremeJson(const Extreme& e) {
  return {{"max", Number(e.max)},
          {"xMax", Number(e.xMax)},
          {"min", Number(e.min)},
          {"xMin", Number(e.xMin)}};
}

Json ModelJson(const ModelStore& s, std::string_view firstTitle, std::string_view secondTitle) {
  Json nodes = Json::array();
  Json nodalLoads = Json::array();
  for (int n = 1; n <= s.NodeCount; ++n) {
    nodes.push_back({{"node", n},
                     {"x", Number(s.NodeX(n))},
                     {"y", Number(s.NodeY(n))},
                     {"restraints", Json::array({s.NodeFix(1, n), s.NodeFix(2, n), s.NodeFix(3, n)})}});
    for (int k = 1; k <= 3; ++k) {
      const double value = s.NodalLoads(3 * n - 3 + k);
      if (value != 0.0) nodalLoads.push_back({{"node", n}, {"direction", k}, {"value", value}});
    }
  }
  Json members = Json::array();
  Json memberLoads = Json::array();
  for (int m = 1; m <= s.MemberCount; ++m) {
    members.push_back({{"member", m},
                       {"i", s.MemberNodes(1, m)},
                       {"j", s.MemberNodes(2, m)},
                       {"EA", Number(s.MemberEA(m))},
                       {"EI", Number(s.MemberEI(m))},
                       {"length", MeasureMember(s, m).length}});
    if (s.MemberUdl(m) != 0.0) memberLoads.push_back({{"member", m}, {"w", s.MemberUdl(m)}});
  }
  Json model;
  model["nodes"] = std::move(nodes);
  model["members"] = std::move(members);
  model["nodalLoads"] = std::move(nodalLoads);
  model["memberLoads"] = std::move(memberLoads);
  model["titles"] = Json::array({std::string(firstTitle), std::string(secondTitle)});
  return model;
}

Json ResultsPart(const ModelStore& s, const SolveOutcome& outcome) {
  Json displacements = Json::array();
  Json reactions = Json::array();
  for (int n = 1; n <= s.NodeCount; ++n) {
    const int g = 3 * n - 3;
    displacements.push_back({{"node", n},
                             {"u", Number(s.Displacements(g + 1))},
                             {"v", Number(s.Displacements(g + 2))},
                             {"r", Number(s.Displacements(g + 3))}});
    reactions.push_back({{"node", n},
                         {"Ru", Number(s.Reactions(g + 1))},
                         {"Rv", Number(s.Reactions(g + 2))},
                         {"M", Number(s.Reactions(g + 3))}});
  }
  Json endForces = Json::array();
  Json extremes = Json::array();
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberTableRow row = MemberTableRowOf(s, m);
    endForces.push_back({{"member", m},
                         {"N1", Number(row.N1)},
                         {"N2", Number(row.N2)},
                         {"S1", Number(row.S1)},
                         {"S2", Number(row.S2)},
                         {"M1", Number(row.M1)},
                         {"M2", Number(row.M2)}});
    const MemberExtremes e = FindMemberExtremes(s, m);
    extremes.push_back({{"member", m},
                        {"M", ExtremeJson(e.M)},
                        {"V", ExtremeJson(e.V)},
                        {"N", ExtremeJson(e.N)}});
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
                        std::string_view version) {
  Json document;
  document["program"] = "planeframe-report";
  document["version"] = std::string(version);
  document["model"] = ModelJson(s, firstTitle, secondTitle);
  document["results"] = ResultsPart(s, outcome);
  // The titles are valid UTF-8 already; should one ever not be, its bad
  // bytes are replaced rather than ending the run.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace planeframe
