#include "report/frame_results_json.h"

#include <algorithm>

#include "report/json_rows.h"

namespace planeframe {
namespace {

using Json = ResultsJsonValue;

// Indices of N, V and M in the analysis's arrays of three.
constexpr int AxialIndex = 0, ShearIndex = 1, MomentIndex = 2;
constexpr std::pair<const char*, int> Quantities[3] = {{"M", MomentIndex}, {"V", ShearIndex}, {"N", AxialIndex}};

ExtremeNumbers NumbersOf(const ValueExtreme& e) { return {e.max, e.xMax, e.min, e.xMin}; }

std::string Quoted(std::string_view text) {
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The combinations' names as JSON strings, escaped once; "" for an index
// out of range.
struct CombinationNames {
  std::vector<std::string> quoted;
  std::string none = "\"\"";
  explicit CombinationNames(const FrameModel& model) {
    for (const Combination& c : model.combinations) quoted.push_back(Quoted(c.name));
  }
  const std::string& operator[](int c) const {
    return c >= 0 && static_cast<std::size_t>(c) < quoted.size() ? quoted[c] : none;
  }
};

// The document is written as it goes, a row of a table to a line: a large
// frame's results are far too many to be held as one tree first, and a
// line per row keeps the file readable and a third of the size of one
// indented throughout.
struct Writer {
  std::string out;
  RecentJsonNumbers numbers;

  void Indent(int depth) { out.append(static_cast<std::size_t>(2 * depth), ' '); }
  void Key(int depth, std::string_view key) {
    Indent(depth);
    out += Quoted(key);
    out += ": ";
  }
  // "key": value, on one line, the value's JSON text given.
  void Member(int depth, std::string_view key, std::string_view json, bool last = false) {
    Key(depth, key);
    out += json;
    out += last ? "\n" : ",\n";
  }
  // "key": [ one row a line, each written by writeRow(row, k) into a
  // JsonTextRow ].
  template <typename WriteRow>
  void Table(int depth, std::string_view key, std::size_t rows, WriteRow writeRow, bool last = false) {
    Key(depth, key);
    if (rows == 0) {
      out += last ? "[]\n" : "[],\n";
      return;
    }
    out += "[\n";
    for (std::size_t k = 0; k < rows; ++k) {
      Indent(depth + 1);
      JsonTextRow row = JsonTextRow::Begin(out, &numbers);
      writeRow(row, k);
      row.Close();
      out += k + 1 < rows ? ",\n" : "\n";
    }
    Indent(depth);
    out += last ? "]\n" : "],\n";
  }
  // "key": [ one object each, its members written by write(k, depth) ].
  template <typename Write>
  void List(int depth, std::string_view key, std::size_t count, Write write, bool last = false) {
    Key(depth, key);
    if (count == 0) {
      out += last ? "[]\n" : "[],\n";
      return;
    }
    out += "[\n";
    for (std::size_t k = 0; k < count; ++k) {
      Indent(depth + 1);
      out += "{\n";
      write(k, depth + 2);
      Indent(depth + 1);
      out += k + 1 < count ? "},\n" : "}\n";
    }
    Indent(depth);
    out += last ? "]\n" : "],\n";
  }
};

void WriteResult(Writer& w, const FrameResult& r, double f, int depth) {
  w.Member(depth, "name", Quoted(r.name));
  w.Table(depth, "displacements", r.displacements.size(), [&](JsonTextRow& row, std::size_t n) {
    DisplacementRow(row, static_cast<int>(n) + 1, r.displacements[n]);
  });
  w.Table(depth, "reactions", r.reactions.size(), [&](JsonTextRow& row, std::size_t n) {
    ReactionRow(row, static_cast<int>(n) + 1, r.reactions[n], f);
  });
  w.Table(depth, "memberEndForces", r.memberEndForces.size(), [&](JsonTextRow& row, std::size_t m) {
    const MemberEndRow& e = r.memberEndForces[m];
    EndForceRow(row, static_cast<int>(m) + 1, {e.N1, e.N2, e.S1, e.S2, e.M1, e.M2}, f);
  });
  w.Table(depth, "memberExtremes", r.memberExtremes.size(), [&](JsonTextRow& row, std::size_t m) {
    const MemberExtremeValues& e = r.memberExtremes[m];
    ExtremeRow(row, static_cast<int>(m) + 1, NumbersOf(e.M), NumbersOf(e.V), NumbersOf(e.N), f);
  });
  std::string residual;
  AppendJsonNumber(residual, r.equilibriumResidual);
  w.Member(depth, "equilibriumResidual", residual, true);
}

// {"max", "maxCombination", "min", "minCombination"} under key.
void EnvelopeValueRow(JsonTextRow& row, const char* key, const EnvelopeValue& v, double f,
                      const CombinationNames& names) {
  JsonTextRow inner = row.Open(key);
  inner.Number("max", f * v.max);
  inner.Text("maxCombination", names[v.maxCombination]);
  inner.Number("min", f * v.min);
  inner.Text("minCombination", names[v.minCombination]);
  inner.Close();
}

// A member's envelope extreme under key, with its place: where the
// governing combination has its own extreme (the envelope's largest value
// is the largest of the combinations' largest values).
void EnvelopeExtremeRow(JsonTextRow& row, const char* key, const FrameResults& results, std::size_t m,
                        int quantity, const EnvelopeValue& v, double f, const CombinationNames& names) {
  auto place = [&](int c, bool largest) {
    if (c < 0 || static_cast<std::size_t>(c) >= results.combinations.size()) return 0.0;
    const std::vector<MemberExtremeValues>& e = results.combinations[c].memberExtremes;
    if (m >= e.size()) return 0.0;
    const ValueExtreme& x = quantity == MomentIndex ? e[m].M : quantity == ShearIndex ? e[m].V : e[m].N;
    return largest ? x.xMax : x.xMin;
  };
  JsonTextRow inner = row.Open(key);
  inner.Number("max", f * v.max);
  inner.Number("xMax", place(v.maxCombination, true));
  inner.Text("maxCombination", names[v.maxCombination]);
  inner.Number("min", f * v.min);
  inner.Number("xMin", place(v.minCombination, false));
  inner.Text("minCombination", names[v.minCombination]);
  inner.Close();
}

void WriteEnvelope(Writer& w, const FrameModel& model, const FrameResults& results, std::size_t k, double f,
                   int depth) {
  const EnvelopeResult& e = results.envelopes[k];
  const CombinationNames names(model);
  std::string list = "[";
  if (k < model.envelopes.size()) {
    for (int c : model.envelopes[k].combinations) {
      if (list.size() > 1) list += ", ";
      list += names[c];
    }
  }
  list += ']';
  w.Member(depth, "name", Quoted(e.name));
  w.Member(depth, "combinations", list);
  w.Table(depth, "displacements", e.displacements.size(), [&](JsonTextRow& row, std::size_t n) {
    row.Integer("node", static_cast<int>(n) + 1);
    EnvelopeValueRow(row, "u", e.displacements[n][0], 1.0, names);
    EnvelopeValueRow(row, "v", e.displacements[n][1], 1.0, names);
    EnvelopeValueRow(row, "r", e.displacements[n][2], 1.0, names);
  });
  w.Table(depth, "reactions", e.reactions.size(), [&](JsonTextRow& row, std::size_t n) {
    row.Integer("node", static_cast<int>(n) + 1);
    EnvelopeValueRow(row, "Ru", e.reactions[n][0], f, names);
    EnvelopeValueRow(row, "Rv", e.reactions[n][1], f, names);
    EnvelopeValueRow(row, "M", e.reactions[n][2], f, names);
  });
  w.Table(
      depth, "memberExtremes", e.memberExtremes.size(),
      [&](JsonTextRow& row, std::size_t m) {
        row.Integer("member", static_cast<int>(m) + 1);
        for (const auto& [key, quantity] : Quantities) {
          EnvelopeExtremeRow(row, key, results, m, quantity, e.memberExtremes[m][quantity], f, names);
        }
      },
      true);
}

// What the results are of: the model's title, its own units, its size, and
// its cases, combinations and envelopes by name (the model file beside
// results.json says the rest).
void WriteModelSummary(Writer& w, const FrameModel& model) {
  w.Key(1, "model");
  w.out += "{\n";
  w.Member(2, "title", Quoted(model.title));
  std::string units;
  JsonTextRow unitsRow = JsonTextRow::Begin(units);
  unitsRow.Text("force", Quoted(ForceUnitName(model.units.force)));
  unitsRow.Text("length", Quoted(LengthUnitName(model.units.length)));
  unitsRow.Close();
  w.Member(2, "units", units);
  w.Member(2, "nodes", std::to_string(model.nodes.size()));
  w.Member(2, "members", std::to_string(model.members.size()));
  std::string cases = "[";
  for (const LoadCase& c : model.loadCases) cases += (cases.size() > 1 ? ", " : "") + Quoted(c.name);
  w.Member(2, "loadCases", cases + "]");
  w.Table(2, "combinations", model.combinations.size(), [&](JsonTextRow& row, std::size_t k) {
    const Combination& c = model.combinations[k];
    row.Text("name", Quoted(c.name));
    JsonTextRow factors = row.Open("factors");
    for (const CombinationTerm& term : c.terms) {
      const std::string name = term.loadCase >= 0 && static_cast<std::size_t>(term.loadCase) < model.loadCases.size()
                                   ? model.loadCases[term.loadCase].name
                                   : std::string();
      factors.Key(Quoted(name).substr(1, Quoted(name).size() - 2));
      AppendJsonNumber(w.out, term.factor);
    }
    factors.Close();
  });
  const CombinationNames names(model);
  w.Table(
      2, "envelopes", model.envelopes.size(),
      [&](JsonTextRow& row, std::size_t k) {
        const Envelope& e = model.envelopes[k];
        row.Text("name", Quoted(e.name));
        std::string list = "[";
        for (int c : e.combinations) list += (list.size() > 1 ? ", " : "") + names[c];
        row.Text("combinations", list + "]");
      },
      true);
  w.Indent(1);
  w.out += "},\n";
}

}  // namespace

std::size_t FrameResultsJsonSizeBound(const FrameModel& model, const FrameResults& results,
                                      std::string_view version) {
  constexpr std::size_t Number = 24;  // "-1.2345678901234567e-308"
  constexpr std::size_t Count = 10;
  constexpr std::size_t Escaped = 6;  // "\u0001"
  std::size_t names = 0, caseNames = 0;
  for (const Combination& c : model.combinations) names = std::max(names, Escaped * c.name.size() + 2);
  for (const LoadCase& c : model.loadCases) caseNames = std::max(caseNames, Escaped * c.name.size() + 2);
  // A row: its indent, its first key ({"member": ), each further key with
  // the comma before it (, "maxCombination": ) and its end (},\n).
  constexpr std::size_t Indent = 8, First = 12, Key = 11, LongKey = 20, End = 3;
  constexpr std::size_t NodeRow = Indent + First + Count + 3 * (Key + Number) + End;
  constexpr std::size_t EndForceRow = Indent + First + Count + 6 * (Key + Number) + End;
  constexpr std::size_t ExtremeRow = Indent + First + Count + 3 * (Key + 4 * (Key + Number) + 1) + End;
  const std::size_t envelopeValue = Key + 2 * (Key + Number) + 2 * (LongKey + names) + 1;
  const std::size_t envelopeNodeRow = Indent + First + Count + 3 * envelopeValue + End;
  const std::size_t envelopeExtremeRow = Indent + First + Count + 3 * (envelopeValue + 2 * (Key + Number)) + End;
  // What the results are of, and the names at the head of each result.
  std::size_t head = 4096 + Escaped * (version.size() + model.title.size());
  head += (model.loadCases.size() + results.cases.size()) * (LongKey + caseNames);
  for (const Combination& c : model.combinations) {
    head += 2 * (LongKey + names) + c.terms.size() * (LongKey + caseNames + Number);
  }
  for (const Envelope& e : model.envelopes) {
    head += 2 * (LongKey + Escaped * e.name.size() + e.combinations.size() * (names + 2));
  }
  const std::size_t nodes = model.nodes.size(), members = model.members.size();
  return head +
         (results.cases.size() + results.combinations.size()) *
             (16 * LongKey + 2 * nodes * NodeRow + members * (EndForceRow + ExtremeRow)) +
         results.envelopes.size() * (16 * LongKey + 2 * nodes * envelopeNodeRow + members * envelopeExtremeRow);
}

std::string FrameResultsJson(const FrameModel& model, const FrameResults& results,
                             std::string_view version, const ModelDisplayUnits& units) {
  const double f = units.forceFactor;
  Writer w;
  // In pages of the ordinary size: on a virtual machine that hands its
  // free memory back to its host, a huge page asked for (madvise) mostly
  // comes fresh from the host and costs several times the 4 kB pages it
  // replaces (700 MB of text: 1.4 s instead of 0.25 s).
  w.out.reserve(FrameResultsJsonSizeBound(model, results, version));
  w.out += "{\n";
  w.Member(1, "program", Quoted("planeframe-report"));
  w.Member(1, "version", Quoted(version));
  std::string unitsText;
  JsonTextRow unitsRow = JsonTextRow::Begin(unitsText);
  for (const auto& [key, unit] : {std::pair<const char*, std::string>{"length", units.length},
                                  {"force", units.force},
                                  {"moment", units.Moment()},
                                  {"lineLoad", units.LineLoad()},
                                  {"displacement", units.length},
                                  {"rotation", "rad"}}) {
    unitsRow.Text(key, Quoted(unit));
  }
  unitsRow.Close();
  w.Member(1, "units", unitsText);
  WriteModelSummary(w, model);
  w.List(1, "cases", results.cases.size(), [&](std::size_t k, int depth) { WriteResult(w, results.cases[k], f, depth); });
  w.List(1, "combinations", results.combinations.size(),
         [&](std::size_t k, int depth) { WriteResult(w, results.combinations[k], f, depth); });
  w.List(
      1, "envelopes", results.envelopes.size(),
      [&](std::size_t k, int depth) { WriteEnvelope(w, model, results, k, f, depth); }, true);
  w.out += "}\n";
  return std::move(w.out);
}

}  // namespace planeframe
