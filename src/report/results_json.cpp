/*
 * Turns a model store and its solution into one indented JSON text that ends with a newline.
 * ResultsJson picks the force factor once and hands it to ModelJson for the input side and
 * ResultsPart for the results side, so both are in the units the document declares. The store is
 * only read: scaling happens on the way out, and lengths, coordinates and displacements are passed
 * on without the factor. Node and member numbers count from 1 and link the lists to each other.
 */
#include "report/results_json.h"

#include <nlohmann/json.hpp>

#include "model/member_geometry.h"
#include "model/member_table.h"
#include "report/json_rows.h"
#include "report/member_curves.h"

namespace planeframe {
namespace {

using Json = ResultsJsonValue;

// The braces fill by position, so each extreme value must stay directly before the place x where
// it occurs.
ExtremeNumbers NumbersOf(const Extreme& e) { return {e.max, e.xMax, e.min, e.xMin}; }

Json ModelJson(const ModelStore& s, std::string_view firstTitle, std::string_view secondTitle,
               double f) {
  // Both lists grow in one pass over the nodes, but only the first has an entry for every node.
  Json nodes = Json::array();
  Json nodalLoads = Json::array();
  for (int n = 1; n <= s.NodeCount; ++n) {
    nodes.push_back({{"node", n},
                     {"x", JsonNumber(s.NodeX(n))},
                     {"y", JsonNumber(s.NodeY(n))},
                     {"restraints", Json::array({s.NodeFix(1, n), s.NodeFix(2, n), s.NodeFix(3, n)})}});
    for (int k = 1; k <= 3; ++k) {
      // Three freedoms per node lie in one 1-based row: node 2 with k = 3 reads entry 3 * 2 - 3 +
      // 3 = 6. Zero loads are left out, so a missing entry means no load in that direction.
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
                       {"EA", JsonNumber(f * s.MemberEA(m))},
                       {"EI", JsonNumber(f * s.MemberEI(m))},
                       {"length", MeasureMember(s, m).length}});
    // A member without an entry here carries no uniform load.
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
    // Offset just before the node's three freedoms: node 1 gives 0 and reads 1 to 3, node 2 gives
    // 3 and reads 4 to 6.
    const int g = 3 * n - 3;
    Json displacement = Json::object();
    JsonTreeRow displacementRow{displacement};
    // No factor is passed, since metres and radians do not depend on the force unit.
    DisplacementRow(displacementRow, n, {s.Displacements(g + 1), s.Displacements(g + 2), s.Displacements(g + 3)});
    displacements.push_back(std::move(displacement));
    Json reaction = Json::object();
    JsonTreeRow reactionRow{reaction};
    ReactionRow(reactionRow, n, {s.Reactions(g + 1), s.Reactions(g + 2), s.Reactions(g + 3)}, f);
    reactions.push_back(std::move(reaction));
  }
  Json endForces = Json::array();
  Json extremes = Json::array();
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberTableRow row = MemberTableRowOf(s, m);
    Json endForce = Json::object();
    JsonTreeRow endForceRow{endForce};
    EndForceRow(endForceRow, m, {row.N1, row.N2, row.S1, row.S2, row.M1, row.M2}, f);
    endForces.push_back(std::move(endForce));
    const MemberExtremes e = FindMemberExtremes(s, m);
    Json extreme = Json::object();
    JsonTreeRow extremeRow{extreme};
    // The order is M, V, N, unlike the end forces above, which start with N. All three arguments
    // have the same type, so a swap would still compile.
    ExtremeRow(extremeRow, m, NumbersOf(e.M), NumbersOf(e.V), NumbersOf(e.N), f);
    extremes.push_back(std::move(extreme));
  }
  Json results;
  results["displacements"] = std::move(displacements);
  results["reactions"] = std::move(reactions);
  results["memberEndForces"] = std::move(endForces);
  results["memberExtremes"] = std::move(extremes);
  // The error estimate is not a force, so it stays unscaled.
  results["accuracyGuard"] = {{"solvedInDoublePrecision", outcome.solvedInDoublePrecision},
                              {"estimatedError", JsonNumber(outcome.singlePrecisionError)}};
  return results;
}

}  // namespace

std::string ResultsJson(const ModelStore& s, const SolveOutcome& outcome,
                        std::string_view firstTitle, std::string_view secondTitle,
                        std::string_view version, ForceUnit units) {
  // The factor and the unit names must come from the same units value, or the numbers would
  // contradict their labels.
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
