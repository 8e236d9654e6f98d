// input.dat's model as a frame model, and a frame model as input.dat's
// bytes. Every number of an input.dat written here is a text that
// planeframe's own field conversion reads back to the very same double: the
// candidates are tried from the fewest significant digits up, and each is
// read by ConvertRealField before it is taken.
#include "model_file/legacy_conversion.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame_model/frame_geometry.h"
#include "model/member_geometry.h"
#include "textio/formatted_io.h"
#include "textio/shift_jis.h"

namespace planeframe {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

bool IsPositiveZero(double value) { return SameBits(value, 0.0); }

// --- Titles -----------------------------------------------------------------

// A stored title's text: without its padding (trailing blanks and zero
// bytes) and without a character cut in half by the store's length.
std::string StoredTitleText(std::string_view stored) {
  if (!stored.empty() && stored.back() != ' ' && stored.back() != '\0') {
    stored = WithoutHalfCharacter(stored);
  }
  while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\0')) stored.remove_suffix(1);
  return ShiftJisToUtf8(stored);
}

// A text as a stored title (Shift_JIS, blank-padded to LoadTitleLength), or
// nothing when it has no such form.
std::optional<std::string> StoredTitleOf(std::string_view text) {
  std::string bytes;
  if (!Utf8ToShiftJis(text, bytes) || bytes.size() > static_cast<std::size_t>(LoadTitleLength)) {
    return std::nullopt;
  }
  bytes.resize(LoadTitleLength, ' ');
  return bytes;
}

// The title line of input.dat that planeframe stores as these bytes: the
// bytes in apostrophes (a doubled apostrophe stands for one, trailing
// blanks come back as padding), or a lone comma, which leaves a title of
// zero bytes as it is. A line feed cannot be said.
std::optional<std::string> TitleLine(std::string_view stored) {
  if (stored.find('\n') != std::string_view::npos) return std::nullopt;
  if (stored.find_first_not_of('\0') == std::string_view::npos) return std::string(",");
  while (!stored.empty() && stored.back() == ' ') stored.remove_suffix(1);
  std::string line = "'";
  for (char c : stored) {
    if (c == '\'') line += '\'';
    line += c;
  }
  return line + "'";
}

// --- Numbers ----------------------------------------------------------------

// Whether the field's text reads back, by planeframe's own conversion, to
// exactly the value (the sign of a zero and a NaN's bits included).
bool ReadsBackTo(std::string_view text, int digits, double value) {
  double read = 0.0;
  return ConvertRealField(text, digits, read) && SameBits(read, value);
}

// The texts of value with p significant digits, each with a decimal point
// (without one the field's last digits would be read as decimals): first
// the plain forms, as a decimal fraction ("0.0025", "1250.") and with a
// two-digit exponent ("2.5E-03"); then the shorter forms for a field too
// narrow for those ("2.5E-3", ".0025", and the legacy form whose exponent
// follows the mantissa's sign, "2.5-3").
struct CandidateTexts {
  std::string plain[2];
  std::string shorter[3];
};

CandidateTexts CandidatesOf(double value, int p) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, p - 1);
  const std::string scientific(buffer, written.ptr);
  const std::size_t e = scientific.find('e');
  const std::string sign = scientific[0] == '-' ? "-" : "";
  std::string digits;
  for (std::size_t k = sign.size(); k < e; ++k) {
    if (scientific[k] != '.') digits += scientific[k];
  }
  const int exponent = std::stoi(scientific.substr(e + 1));

  CandidateTexts texts;
  std::string leading;  // the fraction's leading "0", which may go
  if (exponent >= 0) {
    const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
    std::string whole = digits.substr(0, std::min(digits.size(), wholeDigits));
    whole.resize(wholeDigits, '0');
    texts.plain[0] = sign + whole + "." + (digits.size() > wholeDigits ? digits.substr(wholeDigits) : "");
  } else {
    const std::string fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    texts.plain[0] = sign + "0." + fraction;
    texts.shorter[1] = sign + "." + fraction;
  }
  const std::string mantissa = sign + digits.substr(0, 1) + "." + digits.substr(1);
  const std::string exponentSign = exponent < 0 ? "-" : "+";
  const std::string magnitude = std::to_string(std::abs(exponent));
  texts.plain[1] = mantissa + "E" + exponentSign + (magnitude.size() < 2 ? "0" : "") + magnitude;
  texts.shorter[0] = mantissa + "E" + (exponent < 0 ? "-" : "") + magnitude;
  texts.shorter[2] = mantissa + exponentSign + magnitude;
  return texts;
}

// A decimal fraction written to three decimals where the field has room,
// as input.dat files usually show them ("2." as "2.000"); the value stays.
std::string WithThreeDecimals(std::string text, std::size_t width) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos || text.find_first_of("Ee+-", 1) != std::string::npos) return text;
  while (text.size() - point - 1 < 3 && text.size() < width) text += '0';
  return text;
}

// The text with the fewest significant digits, in the plainest form, that
// fits a real field of the width and reads back to exactly the value.
std::optional<std::string> RealFieldText(double value, int width, int digits) {
  const std::size_t room = static_cast<std::size_t>(width);
  auto fits = [&](const std::string& text) {
    return !text.empty() && text.size() <= room && ReadsBackTo(text, digits, value);
  };
  if (!std::isfinite(value) || value == 0.0) {
    const std::string words[] = {std::signbit(value) ? "-0.000" : "0.000", std::signbit(value) ? "-0." : "0.",
                                 "Infinity", "-Infinity", "NaN"};
    for (const std::string& word : words) {
      if (fits(word)) return word;
    }
    return std::nullopt;
  }
  for (int p = 1; p <= 17; ++p) {
    const CandidateTexts texts = CandidatesOf(value, p);
    const bool fraction = fits(texts.plain[0]);
    const bool exponent = fits(texts.plain[1]);
    if (fraction && (!exponent || texts.plain[0].size() <= texts.plain[1].size())) {
      return WithThreeDecimals(texts.plain[0], room);
    }
    if (exponent) return texts.plain[1];
    for (const std::string& text : texts.shorter) {
      if (fits(text)) return text;
    }
  }
  return std::nullopt;
}

// The width and implied decimals of the real field k (counting the data
// fields from 0) of a format.
FieldDescriptor DataField(const Format& format, int k) {
  for (int i = 0; i < format.count; ++i) {
    const FieldDescriptor& d = format.descriptors[i];
    if (d.kind == 'X') continue;
    if (k < d.repeat) return d;
    k -= d.repeat;
  }
  return {};
}

// Why a value cannot be said in a field of the width.
std::string UnsayableValue(double value, int width) {
  char shown[40];
  std::snprintf(shown, sizeof shown, "%.17g", value);
  return std::string(shown) + " has no text of " + std::to_string(width) + " columns that reads back to it exactly";
}

// One item of a record being written: an integer, or a real with the place
// in the model that it comes from (for the reason when it cannot be said).
struct RecordItem {
  bool integer;
  std::int32_t whole;
  double real;
  std::string place;
};

RecordItem Integer(std::int32_t value) { return {true, value, 0.0, {}}; }
RecordItem Real(double value, std::string place) { return {false, 0, value, std::move(place)}; }

// The record of the format with the items in its columns, each field right
// aligned, and CR LF; a real that no text of its field reads back to
// exactly is added to reasons instead.
std::string Record(const Format& format, const std::vector<RecordItem>& items,
                   std::vector<std::string>& reasons) {
  std::string record;
  std::size_t item = 0;
  for (int i = 0; i < format.count; ++i) {
    const FieldDescriptor& d = format.descriptors[i];
    if (d.kind == 'X') {
      record.append(static_cast<std::size_t>(d.width), ' ');
      continue;
    }
    for (int r = 0; r < d.repeat && item < items.size(); ++r, ++item) {
      const RecordItem& value = items[item];
      std::string text;
      if (value.integer) {
        text = std::to_string(value.whole);
      } else if (const auto real = RealFieldText(value.real, d.width, d.digits)) {
        text = *real;
      } else {
        reasons.push_back(value.place + ": " + UnsayableValue(value.real, d.width));
      }
      record.append(static_cast<std::size_t>(d.width) - std::min(text.size(), static_cast<std::size_t>(d.width)),
                    ' ');
      record += text;
    }
  }
  return record + "\r\n";
}

std::string Path(const std::string& list, std::size_t k) { return list + "[" + std::to_string(k) + "]"; }

const char* const FreedomKeys[3] = {"u", "v", "r"};

// The two load titles' bytes of input.dat for the model's title: the
// legacy bytes while they still say the title, otherwise the title split
// at a " / " into the two, or all of it in the first.
std::optional<std::pair<std::string, std::string>> LegacyTitlesFor(const FrameModel& model) {
  const LegacyTitles& legacy = model.legacy;
  if (legacy.present && legacy.nodalLoadTitle.size() == static_cast<std::size_t>(LoadTitleLength) &&
      legacy.memberLoadTitle.size() == static_cast<std::size_t>(LoadTitleLength) &&
      LegacyTitleText(legacy.nodalLoadTitle, legacy.memberLoadTitle) == model.title) {
    return std::pair(legacy.nodalLoadTitle, legacy.memberLoadTitle);
  }
  std::vector<std::pair<std::string, std::string>> splits;
  for (std::size_t at = model.title.find(" / "); at != std::string::npos; at = model.title.find(" / ", at + 1)) {
    splits.emplace_back(model.title.substr(0, at), model.title.substr(at + 3));
  }
  splits.emplace_back(model.title, "");
  for (const auto& [first, second] : splits) {
    const auto nodal = StoredTitleOf(first);
    const auto member = StoredTitleOf(second);
    if (nodal && member && LegacyTitleText(*nodal, *member) == model.title) return std::pair(*nodal, *member);
  }
  return std::nullopt;
}

}  // namespace

std::string LegacyTitleText(std::string_view nodalLoadTitle, std::string_view memberLoadTitle) {
  const std::string first = StoredTitleText(nodalLoadTitle);
  const std::string second = StoredTitleText(memberLoadTitle);
  if (first.empty() || second.empty()) return first + second;
  return first + " / " + second;
}

FrameModel FrameModelFromLegacy(const ModelStore& s) {
  FrameModel model;
  model.units = {FrameForceUnit::TonneForce, FrameLengthUnit::Metre};
  model.title = LegacyTitleText(std::string_view(s.NodalLoadTitle, LoadTitleLength),
                                std::string_view(s.MemberLoadTitle, LoadTitleLength));
  model.legacy.present = true;
  model.legacy.nodalLoadTitle.assign(s.NodalLoadTitle, LoadTitleLength);
  model.legacy.memberLoadTitle.assign(s.MemberLoadTitle, LoadTitleLength);

  for (int n = 1; n <= s.NodeCount; ++n) {
    FrameNode node;
    node.x = s.NodeX(n);
    node.y = s.NodeY(n);
    for (int k = 1; k <= 3; ++k) {
      if (s.NodeFix(k, n) == 1) node.support[k - 1].restraint = Restraint::Fixed;
    }
    model.nodes.push_back(node);
  }

  // Sections and materials are named in the order the members first use
  // them; values equal to the bit share one.
  std::map<std::pair<std::uint64_t, std::uint64_t>, int> sections;
  std::map<std::uint64_t, int> materials;
  auto bits = [](double value) {
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
  };
  for (int m = 1; m <= s.MemberCount; ++m) {
    FrameMember member;
    member.i = s.MemberNodes(1, m);
    member.j = s.MemberNodes(2, m);
    const auto sectionKey = std::pair(bits(s.MemberArea(m)), bits(s.MemberInertia(m)));
    auto section = sections.find(sectionKey);
    if (section == sections.end()) {
      section = sections.emplace(sectionKey, static_cast<int>(model.sections.size())).first;
      model.sections.push_back(
          {"S" + std::to_string(model.sections.size() + 1), s.MemberArea(m), s.MemberInertia(m), 0.0});
    }
    member.section = section->second;
    auto material = materials.find(bits(s.MemberModulus(m)));
    if (material == materials.end()) {
      material = materials.emplace(bits(s.MemberModulus(m)), static_cast<int>(model.materials.size())).first;
      model.materials.push_back({"E" + std::to_string(model.materials.size() + 1), s.MemberModulus(m), 0.0, 0.0});
    }
    member.material = material->second;
    model.members.push_back(member);
  }

  LoadCase loads;
  loads.name = "input.dat";
  loads.kind = LoadCaseKind::Other;
  for (int n = 1; n <= s.NodeCount; ++n) {
    const NodalLoad load{n, s.NodalLoads(3 * n - 2), s.NodalLoads(3 * n - 1), s.NodalLoads(3 * n)};
    if (!IsPositiveZero(load.fx) || !IsPositiveZero(load.fy) || !IsPositiveZero(load.moment)) {
      loads.nodalLoads.push_back(load);
    }
  }
  for (int k = 1; k <= s.MemberLoadCount; ++k) {
    const int m = s.MemberLoadOrder(k);
    MemberLoad load;
    load.member = m;
    load.kind = MemberLoadKind::Distributed;
    load.direction = LoadDirection::GlobalY;
    load.from = 0.0;
    load.to = MeasureMember(s, m).length;
    load.start = load.end = s.MemberUdl(m);
    loads.memberLoads.push_back(load);
  }
  model.loadCases.push_back(std::move(loads));
  return model;
}

LegacyInput LegacyInputOf(const FrameModel& model) {
  LegacyInput input;
  std::vector<std::string>& reasons = input.reasons;
  auto cannot = [&reasons](const std::string& place, const std::string& what) {
    reasons.push_back(place + ": " + what);
  };

  const auto titles = LegacyTitlesFor(model);
  std::optional<std::string> titleLines[2];
  if (titles) {
    titleLines[0] = TitleLine(titles->first);
    titleLines[1] = TitleLine(titles->second);
    if (!titleLines[0]) cannot("legacy.nodalLoadTitle", "a line feed in the title");
    if (!titleLines[1]) cannot("legacy.memberLoadTitle", "a line feed in the title");
  } else {
    cannot("title", "not two load titles of at most 30 bytes of Shift_JIS");
  }

  if (model.units.force != FrameForceUnit::TonneForce) {
    cannot("units.force", std::string(model.units.force == FrameForceUnit::Kilonewton ? "kN" : "N") +
                              " (input.dat is in tf)");
  }
  if (model.units.length != FrameLengthUnit::Metre) cannot("units.length", "mm (input.dat is in m)");

  const std::size_t nodes = model.nodes.size();
  const std::size_t members = model.members.size();
  if (nodes > static_cast<std::size_t>(MaxNodes)) {
    cannot("nodes", std::to_string(nodes) + " nodes (input.dat holds at most " + std::to_string(MaxNodes) + ")");
  }
  if (members > static_cast<std::size_t>(MaxMembers)) {
    cannot("members",
           std::to_string(members) + " members (input.dat holds at most " + std::to_string(MaxMembers) + ")");
  }

  std::string text;
  text += Record(CountFormat, {Integer(static_cast<std::int32_t>(nodes))}, reasons);
  for (std::size_t k = 0; k < nodes; ++k) {
    const FrameNode& node = model.nodes[k];
    const std::string path = Path("nodes", k);
    if (!IsPositiveZero(node.supportAngle)) cannot(path + ".support.angle", "an inclined support");
    std::int32_t codes[3];
    for (int f = 0; f < 3; ++f) {
      codes[f] = node.support[f].restraint == Restraint::Fixed ? 1 : 0;
      if (node.support[f].restraint == Restraint::Spring) {
        cannot(path + ".support." + FreedomKeys[f], "a spring");
      }
    }
    text += Record(NodeFormat,
                   {Real(node.x, path + ".x"), Real(node.y, path + ".y"), Integer(codes[0]), Integer(codes[1]),
                    Integer(codes[2])},
                   reasons);
  }

  // A and I belong to the section, E to the material: each is checked once,
  // where the model gives it.
  auto checkValue = [&cannot](double value, const FieldDescriptor& field, const std::string& place) {
    if (!RealFieldText(value, field.width, field.digits)) cannot(place, UnsayableValue(value, field.width));
  };
  for (std::size_t k = 0; k < model.sections.size(); ++k) {
    checkValue(model.sections[k].area, DataField(MemberFormat, 2), Path("sections", k) + ".A");
    checkValue(model.sections[k].inertia, DataField(MemberFormat, 3), Path("sections", k) + ".I");
  }
  for (std::size_t k = 0; k < model.materials.size(); ++k) {
    checkValue(model.materials[k].modulus, DataField(MemberFormat, 4), Path("materials", k) + ".E");
  }
  text += Record(CountFormat, {Integer(static_cast<std::int32_t>(members))}, reasons);
  for (std::size_t k = 0; k < members; ++k) {
    const FrameMember& member = model.members[k];
    const std::string path = Path("members", k);
    for (int end = 0; end < 2; ++end) {
      if (member.releases[end] == EndRelease::Hinge) cannot(path + ".releases." + (end == 0 ? "i" : "j"), "a hinge");
    }
    const FrameSection& section = model.sections[static_cast<std::size_t>(member.section)];
    const FrameMaterial& material = model.materials[static_cast<std::size_t>(member.material)];
    std::vector<std::string> checkedAbove;
    text += Record(MemberFormat,
                   {Integer(member.i), Integer(member.j), Real(section.area, {}), Real(section.inertia, {}),
                    Real(material.modulus, {})},
                   checkedAbove);
  }

  if (model.loadCases.size() > 1) {
    cannot("loadCases", std::to_string(model.loadCases.size()) + " load cases (input.dat holds one)");
  }
  if (!model.combinations.empty()) cannot("combinations", "combinations (input.dat has none)");
  if (!model.envelopes.empty()) cannot("envelopes", "envelopes (input.dat has none)");

  // The nodal loads of a node add up to one value per freedom, written in
  // the order of the nodes and their freedoms.
  struct NodalSum {
    std::optional<double> value;
    std::string place;  // the load that gives it, or the list when several add up
  };
  std::vector<std::array<NodalSum, 3>> nodal(nodes);
  std::vector<std::string> memberLoadLines;
  if (!model.loadCases.empty()) {
    const LoadCase& loads = model.loadCases.front();
    const std::string casePath = Path("loadCases", 0);
    if (!IsPositiveZero(loads.selfWeightFactor)) cannot(casePath + ".selfWeight", "self-weight");
    for (std::size_t k = 0; k < loads.nodalLoads.size(); ++k) {
      const NodalLoad& load = loads.nodalLoads[k];
      const double values[3] = {load.fx, load.fy, load.moment};
      auto& sums = nodal[static_cast<std::size_t>(load.node - 1)];
      for (int f = 0; f < 3; ++f) {
        NodalSum& sum = sums[f];
        const std::string key = f == 0 ? "fx" : f == 1 ? "fy" : "m";
        sum.place = sum.value ? casePath + ".nodalLoads (the sum of " + key + " at node " +
                                    std::to_string(load.node) + ")"
                              : Path(casePath + ".nodalLoads", k) + "." + key;
        sum.value = sum.value ? *sum.value + values[f] : values[f];
      }
    }
    std::map<int, std::size_t> loaded;
    for (std::size_t k = 0; k < loads.memberLoads.size(); ++k) {
      const MemberLoad& load = loads.memberLoads[k];
      const std::string path = Path(casePath + ".memberLoads", k);
      if (load.kind == MemberLoadKind::PointForce) {
        cannot(path, "a point load");
        continue;
      }
      if (load.kind == MemberLoadKind::PointMoment) {
        cannot(path, "a point moment");
        continue;
      }
      const double length = MeasureFrameMember(model, load.member).length;
      bool sayable = true;
      if (load.direction != LoadDirection::GlobalY) {
        static const char* const names[] = {"globalX", "globalY", "localX", "localY"};
        cannot(path, std::string("a load along ") + names[static_cast<int>(load.direction)] +
                         " (input.dat loads along global y only)");
        sayable = false;
      }
      if (load.projected) {
        cannot(path, "a load on the projected length");
        sayable = false;
      }
      if (load.from != 0.0 || !SameBits(load.to, length)) {
        cannot(path, "a partial load");
        sayable = false;
      }
      if (!SameBits(load.start, load.end)) {
        cannot(path, "a trapezoidal load");
        sayable = false;
      }
      const auto [first, single] = loaded.emplace(load.member, k);
      if (!single) {
        cannot(path, "a second distributed load on member " + std::to_string(load.member) + " (the first is " +
                         Path(casePath + ".memberLoads", first->second) + "; input.dat holds one per member)");
        sayable = false;
      }
      if (sayable) {
        memberLoadLines.push_back(Record(MemberLoadFormat, {Integer(load.member), Real(load.start, path + ".w")},
                                         reasons));
      }
    }
    for (std::size_t k = 0; k < loads.temperatureLoads.size(); ++k) {
      cannot(Path(casePath + ".temperatureLoads", k), "a temperature load");
    }
    if (!loads.settlements.empty()) cannot(casePath + ".settlements", "settlements (input.dat has none)");
  }

  if (titleLines[0]) text += *titleLines[0] + "\r\n";
  for (std::size_t n = 0; n < nodes; ++n) {
    for (int f = 0; f < 3; ++f) {
      const NodalSum& sum = nodal[n][f];
      if (!sum.value || IsPositiveZero(*sum.value)) continue;
      text += Record(NodalLoadFormat,
                     {Integer(static_cast<std::int32_t>(n + 1)), Integer(f + 1), Real(*sum.value, sum.place)},
                     reasons);
    }
  }
  text += "    0    0     0.000\r\n";
  if (titleLines[1]) text += *titleLines[1] + "\r\n";
  for (const std::string& line : memberLoadLines) text += line;
  text += "    0\r\n";

  if (reasons.empty()) input.bytes = std::move(text);
  return input;
}

}  // namespace planeframe
