// The rows of results.json that a legacy model and a frame model share: a
// node's displacements and reactions, a member's end forces and extremes,
// under the same keys in the same order. Each row is defined once, as a
// routine that puts its keys and numbers into a row writer: JsonTreeRow
// builds the object of a document tree (ResultsJson, results_json.h),
// JsonTextRow writes its text on the spot (FrameResultsJson,
// frame_results_json.h, whose documents are far too large for a tree).
// Both write every number as nlohmann's dump does.
//
// Every force and moment is multiplied by forceFactor (the display unit's);
// lengths, positions and rotations are written as given. A zero is written
// without its sign, a value that is not finite as null.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace planeframe {

using ResultsJsonValue = nlohmann::ordered_json;

// A zero without its sign (negated end forces give -0.0); nlohmann writes
// non-finite values as null.
inline double JsonNumber(double value) { return value == 0.0 ? 0.0 : value; }

// A number as nlohmann's dump writes it (its own shortest form: "2.0",
// "1e-05", "0.6666666666666667"), a zero without its sign, null when not
// finite.
void AppendJsonNumber(std::string& out, double value);

// AppendJsonNumber's text of the numbers written last, found again by their
// bits: a large frame's tables repeat the same values row after row (the
// bays of a regular frame alike, the positions along its members), and
// forming a number's digits costs several times finding them again. The
// text is AppendJsonNumber's, byte for byte; a number that the table does
// not hold takes the place of the one in its slot.
struct RecentJsonNumbers {
  struct Entry {
    std::uint64_t bits = 0;
    unsigned char length = 0;  // 0: empty
    char text[27];
  };
  static constexpr int SlotBits = 12;
  std::vector<Entry> entries = std::vector<Entry>(std::size_t{1} << SlotBits);

  void Append(std::string& out, double value);
};

// A row as an object of a document tree.
struct JsonTreeRow {
  ResultsJsonValue& object;
  void Integer(const char* key, int value) { object[key] = value; }
  void Number(const char* key, double value) { object[key] = JsonNumber(value); }
  // A nested object under key; Close it when done.
  JsonTreeRow Open(const char* key) {
    object[key] = ResultsJsonValue::object();
    return {object[key]};
  }
  void Close() {}
};

// A row as text on one line appended to out, as the model file writes its
// items: {"node": 1, "u": 0.0, ...}. Begin
// writes the opening brace, Close the closing one.
struct JsonTextRow {
  std::string& out;
  bool first = true;
  RecentJsonNumbers* numbers = nullptr;  // when given, numbers are looked up there first

  static JsonTextRow Begin(std::string& out, RecentJsonNumbers* numbers = nullptr) {
    out += '{';
    return {out, true, numbers};
  }
  void Key(std::string_view key) {
    if (!first) out += ", ";
    first = false;
    out += '"';
    out += key;
    out += "\": ";
  }
  void Integer(const char* key, int value) {
    Key(key);
    out += std::to_string(value);
  }
  void Number(const char* key, double value) {
    Key(key);
    if (numbers != nullptr) {
      numbers->Append(out, value);
    } else {
      AppendJsonNumber(out, value);
    }
  }
  // A value already written as JSON text (an escaped string, an array).
  void Text(const char* key, std::string_view json) {
    Key(key);
    out += json;
  }
  JsonTextRow Open(const char* key) {
    Key(key);
    return Begin(out, numbers);
  }
  void Close() { out += '}'; }
};

// {"node", "u", "v", "r"}
template <typename Row>
void DisplacementRow(Row& row, int node, const std::array<double, 3>& uvr) {
  row.Integer("node", node);
  row.Number("u", uvr[0]);
  row.Number("v", uvr[1]);
  row.Number("r", uvr[2]);
}

// {"node", "Ru", "Rv", "M"}
template <typename Row>
void ReactionRow(Row& row, int node, const std::array<double, 3>& reaction, double forceFactor) {
  row.Integer("node", node);
  row.Number("Ru", forceFactor * reaction[0]);
  row.Number("Rv", forceFactor * reaction[1]);
  row.Number("M", forceFactor * reaction[2]);
}

// {"member", "N1", "N2", "S1", "S2", "M1", "M2"}, the member table's values
// in that order.
template <typename Row>
void EndForceRow(Row& row, int member, const std::array<double, 6>& values, double forceFactor) {
  static constexpr const char* Keys[6] = {"N1", "N2", "S1", "S2", "M1", "M2"};
  row.Integer("member", member);
  for (int k = 0; k < 6; ++k) row.Number(Keys[k], forceFactor * values[k]);
}

// The largest and smallest value along a member and their distances from
// end i.
struct ExtremeNumbers {
  double max = 0.0;
  double xMax = 0.0;
  double min = 0.0;
  double xMin = 0.0;
};

// {"member", "M", "V", "N"}, each {"max", "xMax", "min", "xMin"}.
template <typename Row>
void ExtremeRow(Row& row, int member, const ExtremeNumbers& M, const ExtremeNumbers& V, const ExtremeNumbers& N,
                double forceFactor) {
  row.Integer("member", member);
  for (const auto& [key, e] : {std::pair{"M", &M}, std::pair{"V", &V}, std::pair{"N", &N}}) {
    auto inner = row.Open(key);
    inner.Number("max", forceFactor * e->max);
    inner.Number("xMax", e->xMax);
    inner.Number("min", forceFactor * e->min);
    inner.Number("xMin", e->xMin);
    inner.Close();
  }
}

}  // namespace planeframe
