#include "report/frame_results_json.h"

#include "model_file/model_file.h"
#include "report/json_rows.h"

namespace planeframe {
namespace {

using Json = ResultsJsonValue;

// Quantities along a member in the order of the legacy rows: M, V, N.
constexpr int MomentIndex = 2, ShearIndex = 1, AxialIndex = 0;  // in N, V, M arrays

ExtremeNumbers NumbersOf(const ValueExtreme& e) { return {e.max, e.xMax, e.min, e.xMin}; }

std::string CombinationName(const FrameModel& model, int c) {
  return c >= 0 && static_cast<std::size_t>(c) < model.combinations.size() ? model.combinations[c].name
                                                                           : std::string();
}

Json ResultJson(const FrameResult& r, double f) {
  Json displacements = Json::array();
  Json reactions = Json::array();
  for (std::size_t n = 0; n < r.displacements.size(); ++n) {
    displacements.push_back(DisplacementRowJson(static_cast<int>(n) + 1, r.displacements[n]));
  }
  for (std::size_t n = 0; n < r.reactions.size(); ++n) {
    reactions.push_back(ReactionRowJson(static_cast<int>(n) + 1, r.reactions[n], f));
  }
  Json endForces = Json::array();
  for (std::size_t m = 0; m < r.memberEndForces.size(); ++m) {
    const MemberEndRow& row = r.memberEndForces[m];
    endForces.push_back(EndForceRowJson(static_cast<int>(m) + 1, {row.N1, row.N2, row.S1, row.S2, row.M1, row.M2}, f));
  }
  Json extremes = Json::array();
  for (std::size_t m = 0; m < r.memberExtremes.size(); ++m) {
    const MemberExtremeValues& e = r.memberExtremes[m];
    extremes.push_back(ExtremeRowJson(static_cast<int>(m) + 1, NumbersOf(e.M), NumbersOf(e.V), NumbersOf(e.N), f));
  }
  Json result;
  result["name"] = r.name;
  result["displacements"] = std::move(displacements);
  result["reactions"] = std::move(reactions);
  result["memberEndForces"] = std::move(endForces);
  result["memberExtremes"] = std::move(extremes);
  result["equilibriumResidual"] = JsonNumber(r.equilibriumResidual);
  return result;
}

// {"max", "maxCombination", "min", "minCombination"}
Json EnvelopeValueJson(const FrameModel& model, const EnvelopeValue& v, double f) {
  return {{"max", JsonNumber(f * v.max)},
          {"maxCombination", CombinationName(model, v.maxCombination)},
          {"min", JsonNumber(f * v.min)},
          {"minCombination", CombinationName(model, v.minCombination)}};
}

// A member's envelope extreme with its place: where the governing
// combination has its own extreme (the envelope's largest value is the
// largest of the combinations' largest values).
Json EnvelopeExtremeJson(const FrameModel& model, const FrameResults& results, int m, int quantity,
                         const EnvelopeValue& v, double f) {
  auto place = [&](int c, bool largest) {
    if (c < 0 || static_cast<std::size_t>(c) >= results.combinations.size()) return 0.0;
    const std::vector<MemberExtremeValues>& e = results.combinations[c].memberExtremes;
    if (m < 0 || static_cast<std::size_t>(m) >= e.size()) return 0.0;
    const ValueExtreme& x = quantity == MomentIndex ? e[m].M : quantity == ShearIndex ? e[m].V : e[m].N;
    return largest ? x.xMax : x.xMin;
  };
  return {{"max", JsonNumber(f * v.max)},
          {"xMax", JsonNumber(place(v.maxCombination, true))},
          {"maxCombination", CombinationName(model, v.maxCombination)},
          {"min", JsonNumber(f * v.min)},
          {"xMin", JsonNumber(place(v.minCombination, false))},
          {"minCombination", CombinationName(model, v.minCombination)}};
}

Json EnvelopeJson(const FrameModel& model, const FrameResults& results, std::size_t k, double f) {
  const EnvelopeResult& e = results.envelopes[k];
  Json names = Json::array();
  if (k < model.envelopes.size()) {
    for (int c : model.envelopes[k].combinations) names.push_back(CombinationName(model, c));
  }
  Json displacements = Json::array();
  for (std::size_t n = 0; n < e.displacements.size(); ++n) {
    const auto& d = e.displacements[n];
    displacements.push_back({{"node", static_cast<int>(n) + 1},
                             {"u", EnvelopeValueJson(model, d[0], 1.0)},
                             {"v", EnvelopeValueJson(model, d[1], 1.0)},
                             {"r", EnvelopeValueJson(model, d[2], 1.0)}});
  }
  Json reactions = Json::array();
  for (std::size_t n = 0; n < e.reactions.size(); ++n) {
    const auto& r = e.reactions[n];
    reactions.push_back({{"node", static_cast<int>(n) + 1},
                         {"Ru", EnvelopeValueJson(model, r[0], f)},
                         {"Rv", EnvelopeValueJson(model, r[1], f)},
                         {"M", EnvelopeValueJson(model, r[2], f)}});
  }
  Json extremes = Json::array();
  for (std::size_t m = 0; m < e.memberExtremes.size(); ++m) {
    const auto& x = e.memberExtremes[m];
    const int member = static_cast<int>(m);
    extremes.push_back({{"member", member + 1},
                        {"M", EnvelopeExtremeJson(model, results, member, MomentIndex, x[MomentIndex], f)},
                        {"V", EnvelopeExtremeJson(model, results, member, ShearIndex, x[ShearIndex], f)},
                        {"N", EnvelopeExtremeJson(model, results, member, AxialIndex, x[AxialIndex], f)}});
  }
  Json stations = Json::array();
  for (std::size_t m = 0; m < e.memberStations.size(); ++m) {
    Json along = Json::array();
    for (const EnvelopeStation& s : e.memberStations[m]) {
      along.push_back({{"x", JsonNumber(s.x)},
                       {"M", EnvelopeValueJson(model, s.M, f)},
                       {"V", EnvelopeValueJson(model, s.V, f)},
                       {"N", EnvelopeValueJson(model, s.N, f)}});
    }
    stations.push_back({{"member", static_cast<int>(m) + 1}, {"stations", std::move(along)}});
  }
  Json envelope;
  envelope["name"] = e.name;
  envelope["combinations"] = std::move(names);
  envelope["displacements"] = std::move(displacements);
  envelope["reactions"] = std::move(reactions);
  envelope["memberExtremes"] = std::move(extremes);
  envelope["memberStations"] = std::move(stations);
  return envelope;
}

}  // namespace

std::string FrameResultsJson(const FrameModel& model, const FrameResults& results,
                             std::string_view version, const ModelDisplayUnits& units) {
  const double f = units.forceFactor;
  Json document;
  document["program"] = "planeframe-report";
  document["version"] = std::string(version);
  document["units"] = {{"length", units.length},
                       {"force", units.force},
                       {"moment", units.Moment()},
                       {"lineLoad", units.LineLoad()},
                       {"displacement", units.length},
                       {"rotation", "rad"}};
  document["model"] = Json::parse(WriteModelFile(model), nullptr, false);
  Json cases = Json::array();
  for (const FrameResult& r : results.cases) cases.push_back(ResultJson(r, f));
  Json combinations = Json::array();
  for (const FrameResult& r : results.combinations) combinations.push_back(ResultJson(r, f));
  Json envelopes = Json::array();
  for (std::size_t k = 0; k < results.envelopes.size(); ++k) envelopes.push_back(EnvelopeJson(model, results, k, f));
  document["cases"] = std::move(cases);
  document["combinations"] = std::move(combinations);
  document["envelopes"] = std::move(envelopes);
  // Names come from a file that was read as JSON, so they are valid UTF-8;
  // should one ever not be, its bad bytes are replaced rather than ending
  // the run.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace planeframe
