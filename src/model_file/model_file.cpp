// The model file's reader and writer. The reader parses the whole text
// into a compact document first (json_document.h, which also finds what a
// JSON document forgets: a key given twice, a number that overflows), then
// walks it in one fixed order, each value checked where it is read; the
// first fault ends the walk, and only then is its place written out as a
// path. The writer writes the text directly, in the keys' documented
// order, one line per node, member, load, section, material, combination
// and envelope.
#include "model_file/model_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame_model/frame_geometry.h"
#include "model/model_store.h"
#include "model_file/json_document.h"

namespace planeframe {
namespace {

// The words of the format, in the order of the model's enumerations.
constexpr std::string_view ForceUnitWords[] = {"tf", "kN", "N"};
constexpr std::string_view LengthUnitWords[] = {"m", "mm"};
// The position of a key is the freedom's index: "u" is 0, "v" 1 and "r" 2, in FrameNode::support
// as in Settlement::freedom. Reordering these words would move supports and settlements to other
// freedoms.
constexpr std::string_view FreedomKeys[] = {"u", "v", "r"};
// Not cast to EndRelease: ReadMembers takes position 0 for a hinge and the other position for
// rigid, so these two have to keep this order.
constexpr std::string_view ReleaseWords[] = {"hinge", "rigid"};
constexpr std::string_view DirectionWords[] = {"globalX", "globalY", "localX", "localY"};
// ReadMemberLoad tests positions 0 and 1 by number, and WriteMemberLoad spells the three words out
// itself. A change here has to be made in both.
constexpr std::string_view LoadTypeWords[] = {"point", "moment", "distributed"};
constexpr std::string_view CaseKindWords[] = {"dead", "live", "snow", "wind", "seismic", "other"};

// k is not checked against the size of words, so an enumeration value or freedom outside its table
// would read past the end.
std::string_view Word(std::span<const std::string_view> words, int k) { return words[static_cast<std::size_t>(k)]; }

// A double as the file writes it: the shortest text that reads back to the
// same double, "2.0", "1e-05", "-0.0"; not finite: null.
void AppendNumber(std::string& out, double value) {
  // JSON has no text for an infinity or a NaN. The null keeps the file parseable, but Number
  // refuses it, so such a model does not read back.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The conversion writes no terminating zero and returns the end of the text, hence the append by
  // range. The shortest text of a double has at most 17 significant digits plus sign, point and
  // exponent, well within 64 characters.
  char text[64];
  char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
  out.append(text, end);
}

// Used in messages, so that a number quoted in a refusal looks as it would in a file written here.
std::string NumberText(double value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

// --- Reading ----------------------------------------------------------------

// The first fault found, thrown from deep in the walk to ReadModelFile.
struct Fault {
  // Already text, not a Place: the places live in the stack frames that the throw unwinds and
  // would be gone when the fault is caught.
  std::string path;
  std::string what;
};

// A place in the document, kept as the walk descends and written out as a
// path only when a value there is refused. Each place names its parent,
// which must outlive it.
struct Place {
  // Null for the document itself, which is where PathText stops.
  const Place* parent;
  // A view, so the characters have to outlive the place. They are the format's literals or, for a
  // combination's factors, a key held by the parsed document.
  std::string_view key;  // in an object, or
  // Counted from 0, unlike the node and member numbers that the file's values hold.
  std::size_t index;     // in an array (NoIndex for a key)
};

// The largest std::size_t, a position no array in memory can reach, so it cannot be taken for a
// real index.
constexpr std::size_t NoIndex = static_cast<std::size_t>(-1);
// The root of the chains of places. Its path is empty, and ModelFileError::Message then prints the
// fault without a prefix.
const Place Document{nullptr, {}, NoIndex};

// Keeps the address of parent. A parent that is used again after the statement has to be a named
// variable, which is why the readers hold listPath and path in locals; a temporary place is good
// only until the full expression ends.
Place At(const Place& parent, std::string_view key) { return {&parent, key, NoIndex}; }
Place At(const Place& parent, std::size_t index) { return {&parent, {}, index}; }

std::string PathText(const Place& place) {
  if (place.parent == nullptr) return {};
  // The parent's text comes first, so the path grows from the root outwards: "members", then
  // "members[3]", then "members[3].releases", then "members[3].releases.j".
  const std::string path = PathText(*place.parent);
  return place.index == NoIndex ? KeyPath(path, place.key) : IndexPath(path, place.index);
}

// Writes the path before throwing, while the chain of places is still alive. As it does not
// return, callers may go on as if the check had passed, and Choice can end with it instead of a
// return.
[[noreturn]] void Refuse(const Place& place, const std::string& what) { throw Fault{PathText(place), what}; }

// Goes before CheckKeys and Find, which take the value for an object.
void ExpectObject(JsonValue value, const Place& path) {
  if (!value.IsObject()) Refuse(path, "expected an object");
}

void ExpectArray(JsonValue value, const Place& path) {
  if (!value.IsArray()) Refuse(path, "expected an array");
}

// Refuses a key the object may not have (in the document's order), then a
// key it must have and lacks (in the order given).
void CheckKeys(JsonValue object, const Place& path, std::initializer_list<std::string_view> allowed,
               std::initializer_list<std::string_view> required) {
  // Unknown keys come first so that a misspelt one is named itself: an object with "nam" in place
  // of "name" is refused for the unknown "nam", not for a missing "name".
  for (JsonValue member : object) {
    if (std::find(allowed.begin(), allowed.end(), member.Key()) == allowed.end()) {
      Refuse(path, "unknown key " + JsonQuoted(member.Key()));
    }
  }
  // Once this loop has passed, the readers use Find on the required keys without testing the
  // result.
  for (std::string_view key : required) {
    if (!object.Find(key)) Refuse(path, "missing key " + JsonQuoted(key));
  }
}

double Number(JsonValue value, const Place& path) {
  if (!value.IsNumber()) Refuse(path, "expected a number");
  return value.Number();
}

double PositiveNumber(JsonValue value, const Place& path) {
  const double number = Number(value, path);
  // Put as "not above 0" so that a NaN would be refused as well as 0, -0.0 and negative numbers.
  if (!(number > 0.0)) Refuse(path, "expected a number above 0");
  return number;
}

// An optional number of an object, def when the key is absent.
double OptionalNumber(JsonValue object, const Place& path, std::string_view key, double def) {
  const JsonValue value = object.Find(key);
  return value ? Number(value, At(path, key)) : def;
}

// The 0.0 for an absent key cannot be confused with a given value, since a written 0 is refused.
// Later checks rely on this: an expansion, unit weight or depth equal to 0.0 means the file gave
// none.
double OptionalPositiveNumber(JsonValue object, const Place& path, std::string_view key) {
  const JsonValue value = object.Find(key);
  return value ? PositiveNumber(value, At(path, key)) : 0.0;
}

// Returns a view, not a copy. Callers that keep the text assign it to a std::string of the model.
std::string_view String(JsonValue value, const Place& path) {
  if (!value.IsString()) Refuse(path, "expected a string");
  return value.String();
}

std::string_view Name(JsonValue value, const Place& path) {
  const std::string_view name = String(value, path);
  if (name.empty()) Refuse(path, "expected a name, not an empty string");
  return name;
}

// `expected "a", "b" or "c"`
std::string ChoicesText(std::span<const std::string_view> words) {
  std::string text = "expected ";
  for (std::size_t k = 0; k < words.size(); ++k) {
    // The last word is joined by " or ", those between by a comma: of three words, the second
    // follows ", " and the third " or ".
    if (k > 0) text += k + 1 == words.size() ? " or " : ", ";
    text += JsonQuoted(words[k]);
  }
  return text;
}

// The position of the word in words, refusing any other value.
int Choice(JsonValue value, const Place& path, std::span<const std::string_view> words) {
  // A value that is not a string falls through to the same refusal as an unknown word, so the
  // message lists the choices in both cases.
  if (value.IsString()) {
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (value.String() == words[k]) return static_cast<int>(k);
    }
  }
  Refuse(path, ChoicesText(words));
}

// Gives "no nodes" for 0, "1 node" for 1 and "3 nodes" for 3.
std::string CountText(std::size_t count, const char* singular, const char* plural) {
  if (count == 0) return std::string("no ") + plural;
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// A 1-based reference to one of count things: an integer from 1 to count
// (written as an integer or with a zero fraction).
int Reference(JsonValue value, const Place& path, std::size_t count, const char* singular, const char* plural) {
  // A number equal to its own floor has no fraction: 2 and 2.0 pass, 2.5 does not. A huge value
  // such as 1e300 passes too and is left to the range check below.
  if (!value.IsNumber() || std::floor(value.Number()) != value.Number()) {
    Refuse(path, std::string("expected a ") + singular + " number (an integer)");
  }
  const double number = value.Number();
  // Compared as a double, before the conversion to int, because converting a double outside the
  // range of int is undefined. With count 0 no number passes.
  if (!(number >= 1.0 && number <= static_cast<double>(count))) {
    // Below 1e15 the number fits a long long and is shown as an integer, "7" and not "7.0". Beyond
    // that the conversion might overflow, so the floating-point text is used.
    const std::string shown =
        std::abs(number) < 1e15 ? std::to_string(static_cast<long long>(number)) : NumberText(number);
    Refuse(path, std::string(singular) + " " + shown + " does not exist (the model has " +
                     CountText(count, singular, plural) + ")");
  }
  return static_cast<int>(number);
}

// The names of a list, each with its place, for references and for
// refusing a name given twice.
class NameIndex {
 public:
  void Add(std::string_view name, const Place& path, const Place& list, std::size_t k) {
    // emplace leaves an existing entry as it is, so on a repeat place->second is still the
    // position of the first holder. If items 0 and 2 share a name, the refusal stands at item 2
    // and points to item 0.
    const auto [place, added] = places_.emplace(std::string(name), k);
    if (!added) Refuse(path, JsonQuoted(name) + " is also the name of " + PathText(At(list, place->second)));
  }
  // The place of the name, or -1.
  int Find(std::string_view name) const {
    const auto place = places_.find(name);
    // The result counts from 0 and indexes the model's vector directly, whereas Reference returns
    // numbers that count from 1.
    return place == places_.end() ? -1 : static_cast<int>(place->second);
  }

 private:
  // std::less<> lets find take a string_view without first building a std::string from it.
  std::map<std::string, std::size_t, std::less<>> places_;
};

// Fills the model list by list. References are resolved as they are read, against what is already
// in the model, so a list has to come after the lists it refers to; Read keeps that order.
struct ModelReader {
  // The caller's model, filled in place. After a fault it is half filled, and ReadModelFile
  // empties it again.
  FrameModel& model;
  // Filled while the named lists are read and searched later: sections and materials by
  // ReadMembers, load cases by ReadCombinations, combinations by ReadEnvelopes. Nothing refers to
  // an envelope by name, so ReadEnvelopes keeps its own index.
  NameIndex sectionNames, materialNames, caseNames, combinationNames;

  void ReadUnits(JsonValue units) {
    const Place path = At(Document, "units");
    ExpectObject(units, path);
    CheckKeys(units, path, {"force", "length"}, {"force", "length"});
    // The cast turns a word's position into the enumeration value, which holds only while
    // ForceUnitWords follows the order of FrameForceUnit.
    model.units.force = static_cast<FrameForceUnit>(Choice(units.Find("force"), At(path, "force"), ForceUnitWords));
    model.units.length =
        static_cast<FrameLengthUnit>(Choice(units.Find("length"), At(path, "length"), LengthUnitWords));
  }

  void ReadMaterials(JsonValue list) {
    const Place listPath = At(Document, "materials");
    ExpectArray(list, listPath);
    std::size_t k = 0;
    for (const JsonValue item : list) {
      const Place path = At(listPath, k);
      ExpectObject(item, path);
      CheckKeys(item, path, {"name", "E", "alpha", "unitWeight"}, {"name", "E"});
      FrameMaterial material;
      const Place namePath = At(path, "name");
      material.name = Name(item.Find("name"), namePath);
      // k is also the position the material takes in model.materials, since one is appended per
      // turn of the loop. FrameMember::material relies on the two being equal.
      materialNames.Add(material.name, namePath, listPath, k);
      material.modulus = PositiveNumber(item.Find("E"), At(path, "E"));
      // Absent becomes 0.0, which is accepted here and refused only where a temperature load needs
      // the value.
      material.expansion = OptionalPositiveNumber(item, path, "alpha");
      material.unitWeight = OptionalPositiveNumber(item, path, "unitWeight");
      model.materials.push_back(std::move(material));
      ++k;
    }
  }

  void ReadSections(JsonValue list) {
    const Place listPath = At(Document, "sections");
    ExpectArray(list, listPath);
    std::size_t k = 0;
    for (const JsonValue item : list) {
      const Place path = At(listPath, k);
      ExpectObject(item, path);
      CheckKeys(item, path, {"name", "A", "I", "depth"}, {"name", "A", "I"});
      FrameSection section;
      const Place namePath = At(path, "name");
      section.name = Name(item.Find("name"), namePath);
      sectionNames.Add(section.name, namePath, listPath, k);
      section.area = PositiveNumber(item.Find("A"), At(path, "A"));
      section.inertia = PositiveNumber(item.Find("I"), At(path, "I"));
      // A missing depth matters only to a temperature gradient, so it is ReadTemperatureLoad that
      // refuses it.
      section.depth = OptionalPositiveNumber(item, path, "depth");
      model.sections.push_back(std::move(section));
      ++k;
    }
  }

  // Takes one of three forms: the word "free", the word "fixed", or an object holding a spring
  // stiffness. An object with any other key is refused by CheckKeys rather than by the message at
  // the end.
  static void ReadFreedomSupport(JsonValue value, const Place& path, FreedomSupport& support) {
    if (value.IsObject()) {
      CheckKeys(value, path, {"spring"}, {"spring"});
      support.restraint = Restraint::Spring;
      support.stiffness = PositiveNumber(value.Find("spring"), At(path, "spring"));
      return;
    }
    // Nothing is assigned: the freedom keeps the state a new FrameNode gives it, the same as when
    // its key is absent.
    if (value.Is("free")) return;
    if (value.Is("fixed")) {
      support.restraint = Restraint::Fixed;
      return;
    }
    Refuse(path, R"(expected "free", "fixed" or {"spring": stiffness})");
  }

  void ReadNodes(JsonValue list) {
    const Place listPath = At(Document, "nodes");
    ExpectArray(list, listPath);
    model.nodes.reserve(list.Size());
    std::size_t k = 0;
    for (const JsonValue item : list) {
      const Place path = At(listPath, k);
      ExpectObject(item, path);
      CheckKeys(item, path, {"x", "y", "support"}, {"x", "y"});
      FrameNode node;
      node.x = Number(item.Find("x"), At(path, "x"));
      node.y = Number(item.Find("y"), At(path, "y"));
      // Without "support" the node keeps its defaults. An empty support object is accepted and
      // changes nothing, since none of its keys is required.
      if (const JsonValue support = item.Find("support")) {
        const Place supportPath = At(path, "support");
        ExpectObject(support, supportPath);
        CheckKeys(support, supportPath, {"angle", "u", "v", "r"}, {});
        node.supportAngle = OptionalNumber(support, supportPath, "angle", 0.0);
        for (int f = 0; f < 3; ++f) {
          const std::string_view key = Word(FreedomKeys, f);
          if (const JsonValue freedom = support.Find(key)) {
            ReadFreedomSupport(freedom, At(supportPath, key), node.support[f]);
          }
        }
      }
      model.nodes.push_back(node);
      ++k;
    }
  }

  void ReadMembers(JsonValue list) {
    const Place listPath = At(Document, "members");
    ExpectArray(list, listPath);
    // The nodes have been read by now, so this count bounds the references i and j.
    const std::size_t nodes = model.nodes.size();
    model.members.reserve(list.Size());
    std::size_t k = 0;
    for (const JsonValue item : list) {
      const Place path = At(listPath, k);
      ExpectObject(item, path);
      CheckKeys(item, path, {"i", "j", "section", "material", "releases"}, {"i", "j", "section", "material"});
      FrameMember member;
      // i and j stay numbers counted from 1, as in the file, while section and material below
      // become positions counted from 0. Code that indexes model.nodes has to subtract 1.
      member.i = Reference(item.Find("i"), At(path, "i"), nodes, "node", "nodes");
      member.j = Reference(item.Find("j"), At(path, "j"), nodes, "node", "nodes");
      // Caught before the length is measured, so that the message names the one node rather than
      // two nodes at the same point.
      if (member.i == member.j) {
        Refuse(At(path, "j"), "the member joins node " + std::to_string(member.i) + " to itself");
      }
      const Place sectionPath = At(path, "section");
      const std::string_view section = Name(item.Find("section"), sectionPath);
      member.section = sectionNames.Find(section);
      if (member.section < 0) Refuse(sectionPath, "no section named " + JsonQuoted(section));
      const Place materialPath = At(path, "material");
      const std::string_view material = Name(item.Find("material"), materialPath);
      member.material = materialNames.Find(material);
      if (member.material < 0) Refuse(materialPath, "no material named " + JsonQuoted(material));
      if (const JsonValue releases = item.Find("releases")) {
        const Place releasesPath = At(path, "releases");
        ExpectObject(releases, releasesPath);
        CheckKeys(releases, releasesPath, {"i", "j"}, {});
        // End 0 is i and end 1 is j, the order WriteMember uses as well. An end without a key
        // keeps the default of a new FrameMember.
        for (int end = 0; end < 2; ++end) {
          const std::string_view key = end == 0 ? "i" : "j";
          if (const JsonValue release = releases.Find(key)) {
            const int word = Choice(release, At(releasesPath, key), ReleaseWords);
            member.releases[end] = word == 0 ? EndRelease::Hinge : EndRelease::Rigid;
          }
        }
      }
      // Appended before its length is checked, because MeasureFrameMember looks the member up in
      // the model by its number.
      model.members.push_back(member);
      // The number is k + 1 as members count from 1. This finds two different nodes with the same
      // coordinates. Later steps, such as the tolerance in Distance, can then count on a length
      // that is not zero.
      if (MeasureFrameMember(model, static_cast<int>(k + 1)).length == 0.0) {
        Refuse(path, "zero length: nodes " + std::to_string(member.i) + " and " + std::to_string(member.j) +
                         " lie at the same point");
      }
      ++k;
    }
  }

  // A distance along member m from its end i, within its length; a
  // distance beyond an end by no more than round-off is that end.
  double Distance(JsonValue value, const Place& path, int m) const {
    const double length = MeasureFrameMember(model, m).length;
    const double distance = Number(value, path);
    // Relative to the member: for a length of 5 it is 5e-9, so 5.000000001 is accepted and becomes
    // 5, while 5.00000001 is refused.
    const double tolerance = 1e-9 * length;
    if (distance < -tolerance || distance > length + tolerance) {
      Refuse(path, NumberText(distance) + " is outside member " + std::to_string(m) + " (length " +
                       NumberText(length) + ")");
    }
    // Moves an accepted overshoot onto the end itself, so that the stored distances lie from 0 to
    // the length with no tolerance left for later code to allow for.
    if (distance < 0.0) return 0.0;
    if (distance > length) return length;
    return distance;
  }

  MemberLoad ReadMemberLoad(JsonValue item, const Place& path) const {
    ExpectObject(item, path);
    // Read before CheckKeys, because the type decides which keys are allowed. That is also why its
    // absence is refused by hand, and why "type" is among the allowed keys below but not among the
    // required ones.
    const JsonValue type = item.Find("type");
    if (!type) Refuse(path, "missing key \"type\"");
    MemberLoad load;
    const int kind = Choice(type, At(path, "type"), LoadTypeWords);
    if (kind == 0) {
      load.kind = MemberLoadKind::PointForce;
      CheckKeys(item, path, {"member", "type", "at", "direction", "value"}, {"member", "at", "direction", "value"});
    } else if (kind == 1) {
      load.kind = MemberLoadKind::PointMoment;
      CheckKeys(item, path, {"member", "type", "at", "value"}, {"member", "at", "value"});
    } else {
      load.kind = MemberLoadKind::Distributed;
      CheckKeys(item, path, {"member", "type", "direction", "w", "wStart", "wEnd", "from", "to", "projected"},
                {"member", "direction"});
    }
    // Has to come before the distances, which are measured against this member's length.
    load.member = Reference(item.Find("member"), At(path, "member"), model.members.size(), "member", "members");
    // A moment has no "direction" key, and load.direction keeps its default.
    if (load.kind != MemberLoadKind::PointMoment) {
      load.direction =
          static_cast<LoadDirection>(Choice(item.Find("direction"), At(path, "direction"), DirectionWords));
    }
    if (load.kind != MemberLoadKind::Distributed) {
      // A point force or moment uses from as its position and start as its value; to and end keep
      // their defaults.
      load.from = Distance(item.Find("at"), At(path, "at"), load.member);
      load.start = Number(item.Find("value"), At(path, "value"));
      return load;
    }

    const JsonValue w = item.Find("w");
    const JsonValue wStart = item.Find("wStart");
    const JsonValue wEnd = item.Find("wEnd");
    // The two ways to give the intensity exclude each other, even when the values would agree.
    // After this check, the branches below tell apart which of the keys is missing.
    if (w && (wStart || wEnd)) Refuse(path, R"(give either "w" or "wStart" and "wEnd", not both)");
    if (w) {
      // Equal values at both ends are how the model holds a uniform load. WriteMemberLoad
      // recognises it by that and writes "w" again.
      load.start = load.end = Number(w, At(path, "w"));
    } else if (!wStart && !wEnd) {
      Refuse(path, R"(missing key "w" (or "wStart" and "wEnd"))");
    } else if (!wEnd) {
      Refuse(path, R"(missing key "wEnd")");
    } else if (!wStart) {
      Refuse(path, R"(missing key "wStart")");
    } else {
      load.start = Number(wStart, At(path, "wStart"));
      load.end = Number(wEnd, At(path, "wEnd"));
    }
    const JsonValue from = item.Find("from");
    const JsonValue to = item.Find("to");
    load.from = from ? Distance(from, At(path, "from"), load.member) : 0.0;
    // The default is the measured length itself. WriteMemberLoad compares with the same function's
    // result to the bit, so a load up to the end of the member is written without "to".
    load.to = to ? Distance(to, At(path, "to"), load.member) : MeasureFrameMember(model, load.member).length;
    // Tested after Distance has moved values onto the ends, so a load whose two limits fall on the
    // same end is refused as well. If "to" is absent the fault must lie in "from": on a member of
    // length 5, "from": 5 alone is refused there.
    if (!(load.from < load.to)) {
      Refuse(to ? At(path, "to") : At(path, "from"),
             "the load ends at " + NumberText(load.to) + ", not beyond its start " + NumberText(load.from));
    }
    if (const JsonValue projected = item.Find("projected")) {
      if (!projected.IsBoolean()) Refuse(At(path, "projected"), "expected true or false");
      load.projected = projected.Boolean();
      // A false is accepted with a local direction, as it says no more than leaving the key out.
      if (load.projected && (load.direction == LoadDirection::LocalX || load.direction == LoadDirection::LocalY)) {
        Refuse(At(path, "projected"), "only a load in a global direction is projected");
      }
    }
    return load;
  }

  TemperatureLoad ReadTemperatureLoad(JsonValue item, const Place& path) const {
    ExpectObject(item, path);
    CheckKeys(item, path, {"member", "uniform", "gradient"}, {"member"});
    TemperatureLoad load;
    load.member = Reference(item.Find("member"), At(path, "member"), model.members.size(), "member", "members");
    load.uniform = OptionalNumber(item, path, "uniform", 0.0);
    load.gradient = OptionalNumber(item, path, "gradient", 0.0);
    // The load's member number counts from 1 and needs the subtraction; the member's material and
    // section are already positions counted from 0.
    const FrameMember& member = model.members[static_cast<std::size_t>(load.member - 1)];
    const FrameMaterial& material = model.materials[static_cast<std::size_t>(member.material)];
    const FrameSection& section = model.sections[static_cast<std::size_t>(member.section)];
    const std::string memberText = " of member " + std::to_string(load.member);
    // Zero temperatures need no coefficient, so a load that gives 0 or leaves the key out is
    // accepted on a material without alpha.
    if (load.uniform != 0.0 && material.expansion == 0.0) {
      Refuse(At(path, "uniform"), "material " + JsonQuoted(material.name) + memberText + " has no alpha");
    }
    if (load.gradient != 0.0 && material.expansion == 0.0) {
      Refuse(At(path, "gradient"), "material " + JsonQuoted(material.name) + memberText + " has no alpha");
    }
    // A gradient needs both alpha and depth. The material is tested first, so a member that lacks
    // both is refused for its alpha.
    if (load.gradient != 0.0 && section.depth == 0.0) {
      Refuse(At(path, "gradient"), "section " + JsonQuoted(section.name) + memberText + " has no depth");
    }
    return load;
  }

  // Appends the entry's settlements in the order u, v, r; a freedom settles
  // at most once in a case.
  void ReadSettlement(JsonValue item, const Place& listPath, std::size_t entry, std::map<int, std::size_t>& settled,
                      std::vector<Settlement>& settlements) const {
    const Place path = At(listPath, entry);
    ExpectObject(item, path);
    CheckKeys(item, path, {"node", "u", "v", "r"}, {"node"});
    const int node = Reference(item.Find("node"), At(path, "node"), model.nodes.size(), "node", "nodes");
    // Remembers whether the entry gave a value for some freedom, as an entry holding just the node
    // is refused at the end.
    bool any = false;
    for (int f = 0; f < 3; ++f) {
      const std::string_view key = Word(FreedomKeys, f);
      const JsonValue value = item.Find(key);
      if (!value) continue;
      any = true;
      const Place valuePath = At(path, key);
      const Settlement settlement{node, f, Number(value, valuePath)};
      // A settlement is taken only at a fixed freedom; a free one is refused, and so is one on a
      // spring.
      if (model.nodes[static_cast<std::size_t>(node - 1)].support[f].restraint != Restraint::Fixed) {
        Refuse(valuePath, std::string(key) + " is not fixed at node " + std::to_string(node));
      }
      // The key is different for each pair of node and freedom: v of node 2 is 7, r of node 2 is 8
      // and u of node 3 is 9. The entry's index is stored with it so that a repeat can name the
      // earlier entry, which may be the same node listed again.
      const auto [earlier, first] = settled.emplace(3 * node + f, entry);
      if (!first) {
        Refuse(valuePath, std::string(key) + " of node " + std::to_string(node) + " settles in " +
                              PathText(At(listPath, earlier->second)) + " too");
      }
      settlements.push_back(settlement);
    }
    if (!any) Refuse(path, R"(missing key "u", "v" or "r")");
  }

  void ReadLoadCase(JsonValue item, const Place& path, const Place& casesPath, std::size_t k) {
    ExpectObject(item, path);
    CheckKeys(item, path,
              {"name", "kind", "selfWeight", "nodalLoads", "memberLoads", "temperatureLoads", "settlements"},
              {"name"});
    LoadCase loadCase;
    const Place namePath = At(path, "name");
    loadCase.name = Name(item.Find("name"), namePath);
    // Recorded under k, the position that the case takes in model.loadCases when it is appended at
    // the end of this method.
    caseNames.Add(loadCase.name, namePath, casesPath, k);
    if (const JsonValue kind = item.Find("kind")) {
      loadCase.kind = static_cast<LoadCaseKind>(Choice(kind, At(path, "kind"), CaseKindWords));
    }
    loadCase.selfWeightFactor = OptionalNumber(item, path, "selfWeight", 0.0);
    if (loadCase.selfWeightFactor != 0.0) {
      // Self weight acts on the whole frame, so the material of every member needs a unit weight.
      // Materials that no member uses are not looked at. The first member that lacks it is named,
      // but the path is that of "selfWeight", the key that asked for it.
      for (std::size_t m = 0; m < model.members.size(); ++m) {
        const FrameMaterial& material = model.materials[static_cast<std::size_t>(model.members[m].material)];
        if (material.unitWeight == 0.0) {
          Refuse(At(path, "selfWeight"), "material " + JsonQuoted(material.name) + " of member " +
                                             std::to_string(m + 1) + " has no unitWeight");
        }
      }
    }
    if (const JsonValue list = item.Find("nodalLoads")) {
      const Place listPath = At(path, "nodalLoads");
      ExpectArray(list, listPath);
      loadCase.nodalLoads.reserve(list.Size());
      std::size_t n = 0;
      for (const JsonValue load : list) {
        // A named place, because the calls below take its address for their own places; n moves on
        // here, once per load.
        const Place loadPath = At(listPath, n++);
        ExpectObject(load, loadPath);
        CheckKeys(load, loadPath, {"node", "fx", "fy", "m"}, {"node"});
        NodalLoad nodal;
        nodal.node = Reference(load.Find("node"), At(loadPath, "node"), model.nodes.size(), "node", "nodes");
        nodal.fx = OptionalNumber(load, loadPath, "fx", 0.0);
        nodal.fy = OptionalNumber(load, loadPath, "fy", 0.0);
        nodal.moment = OptionalNumber(load, loadPath, "m", 0.0);
        // Several entries for one node are allowed and kept apart, not added up.
        loadCase.nodalLoads.push_back(nodal);
      }
    }
    if (const JsonValue list = item.Find("memberLoads")) {
      const Place listPath = At(path, "memberLoads");
      ExpectArray(list, listPath);
      loadCase.memberLoads.reserve(list.Size());
      std::size_t n = 0;
      // The temporary place lives until the end of this statement and so outlasts the call that
      // uses it.
      for (const JsonValue load : list) loadCase.memberLoads.push_back(ReadMemberLoad(load, At(listPath, n++)));
    }
    if (const JsonValue list = item.Find("temperatureLoads")) {
      const Place listPath = At(path, "temperatureLoads");
      ExpectArray(list, listPath);
      std::size_t n = 0;
      for (const JsonValue load : list) loadCase.temperatureLoads.push_back(ReadTemperatureLoad(load, At(listPath, n++)));
    }
    if (const JsonValue list = item.Find("settlements")) {
      const Place listPath = At(path, "settlements");
      ExpectArray(list, listPath);
      // Made anew for each case, so one freedom may settle in several load cases but only once in
      // each.
      std::map<int, std::size_t> settled;
      std::size_t n = 0;
      for (const JsonValue entry : list) ReadSettlement(entry, listPath, n++, settled, loadCase.settlements);
    }
    model.loadCases.push_back(std::move(loadCase));
  }

  void ReadLoadCases(JsonValue list) {
    const Place listPath = At(Document, "loadCases");
    ExpectArray(list, listPath);
    if (list.Empty()) Refuse(listPath, "expected at least one load case");
    std::size_t k = 0;
    for (const JsonValue item : list) {
      ReadLoadCase(item, At(listPath, k), listPath, k);
      ++k;
    }
  }

  void ReadCombinations(JsonValue list) {
    const Place listPath = At(Document, "combinations");
    ExpectArray(list, listPath);
    std::size_t k = 0;
    for (const JsonValue item : list) {
      const Place path = At(listPath, k);
      ExpectObject(item, path);
      CheckKeys(item, path, {"name", "factors"}, {"name", "factors"});
      Combination combination;
      const Place namePath = At(path, "name");
      combination.name = Name(item.Find("name"), namePath);
      combinationNames.Add(combination.name, namePath, listPath, k);
      const Place factorsPath = At(path, "factors");
      const JsonValue factors = item.Find("factors");
      ExpectObject(factors, factorsPath);
      if (factors.Empty()) Refuse(factorsPath, "expected at least one load case and its factor");
      // The terms follow the order of the keys in the document, and WriteModelFile writes them in
      // that order again. A case cannot appear twice, as the parser refuses a repeated key.
      for (const JsonValue factor : factors) {
        const Place factorPath = At(factorsPath, factor.Key());
        const int loadCase = caseNames.Find(factor.Key());
        if (loadCase < 0) Refuse(factorPath, "no load case named " + JsonQuoted(factor.Key()));
        // Any number will do as a factor, 0 and negative ones included.
        combination.terms.push_back({loadCase, Number(factor, factorPath)});
      }
      model.combinations.push_back(std::move(combination));
      ++k;
    }
  }

  void ReadEnvelopes(JsonValue list) {
    const Place listPath = At(Document, "envelopes");
    ExpectArray(list, listPath);
    NameIndex envelopeNames;
    std::size_t k = 0;
    for (const JsonValue item : list) {
      const Place path = At(listPath, k);
      ExpectObject(item, path);
      CheckKeys(item, path, {"name", "combinations"}, {"name", "combinations"});
      Envelope envelope;
      const Place namePath = At(path, "name");
      envelope.name = Name(item.Find("name"), namePath);
      envelopeNames.Add(envelope.name, namePath, listPath, k);
      const Place namesPath = At(path, "combinations");
      const JsonValue names = item.Find("combinations");
      ExpectArray(names, namesPath);
      if (names.Empty()) Refuse(namesPath, "expected at least one combination");
      // Serves only to refuse a combination listed twice in this envelope; it is not searched. The
      // same combination may still appear in other envelopes.
      NameIndex listed;
      std::size_t n = 0;
      for (const JsonValue entry : names) {
        const Place entryPath = At(namesPath, n);
        const std::string_view name = Name(entry, entryPath);
        const int combination = combinationNames.Find(name);
        if (combination < 0) Refuse(entryPath, "no combination named " + JsonQuoted(name));
        // Comes after the lookup, so a name that does not exist is refused as unknown before
        // repeats are considered.
        listed.Add(name, entryPath, namesPath, n);
        envelope.combinations.push_back(combination);
        ++n;
      }
      model.envelopes.push_back(std::move(envelope));
      ++k;
    }
  }

  static std::string TitleBytes(JsonValue value, const Place& path) {
    // Two digits stand for one byte, the high half first, in upper or lower case; HexOf writes the
    // upper-case form.
    const std::string_view hex = String(value, path);
    auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    // With the length checked first, the loop below can read hex[k + 1] without running past the
    // end.
    const bool valid = hex.size() == 2 * LoadTitleLength &&
                       std::all_of(hex.begin(), hex.end(), [&](char c) { return digit(c) >= 0; });
    if (!valid) {
      Refuse(path, "expected " + std::to_string(2 * LoadTitleLength) + " hexadecimal digits (" +
                       std::to_string(LoadTitleLength) + " bytes)");
    }
    std::string bytes;
    for (std::size_t k = 0; k < hex.size(); k += 2) {
      // The digits "8A" give 8 * 16 + 10 = 138, stored as the byte 0x8A whether char is signed or
      // not.
      bytes += static_cast<char>(digit(hex[k]) * 16 + digit(hex[k + 1]));
    }
    return bytes;
  }

  void ReadLegacy(JsonValue legacy) {
    const Place path = At(Document, "legacy");
    ExpectObject(legacy, path);
    CheckKeys(legacy, path, {"nodalLoadTitle", "memberLoadTitle"}, {"nodalLoadTitle", "memberLoadTitle"});
    // Tells stored titles from none at all. WriteModelFile looks at this flag, not at the titles,
    // when it decides whether to write "legacy".
    model.legacy.present = true;
    model.legacy.nodalLoadTitle = TitleBytes(legacy.Find("nodalLoadTitle"), At(path, "nodalLoadTitle"));
    model.legacy.memberLoadTitle = TitleBytes(legacy.Find("memberLoadTitle"), At(path, "memberLoadTitle"));
  }

  void Read(JsonValue document) {
    ExpectObject(document, Document);
    // What the file is, before what it holds: another JSON file is named as
    // such rather than by its first unknown key.
    const JsonValue format = document.Find("format");
    if (!format) Refuse(Document, "missing key \"format\" (not a planeframe model file)");
    if (!format.Is("planeframe-model")) Refuse(At(Document, "format"), "expected \"planeframe-model\"");
    const JsonValue version = document.Find("version");
    if (!version) Refuse(Document, "missing key \"version\"");
    // Compared as a number, so 1.0 is accepted as well as 1.
    if (!version.IsNumber() || version.Number() != 1.0) Refuse(At(Document, "version"), "expected 1");
    // "format" and "version" are allowed here but not required, having been checked above with
    // messages of their own.
    CheckKeys(document, Document,
              {"$schema", "format", "version", "title", "units", "materials", "sections", "nodes", "members",
               "loadCases", "combinations", "envelopes", "legacy"},
              {"units", "materials", "sections", "nodes", "members", "loadCases"});
    // Checked to be a string and then dropped. The model has no place for it, so a file that is
    // read and written again loses the key.
    if (const JsonValue schema = document.Find("$schema")) String(schema, At(Document, "$schema"));
    if (const JsonValue title = document.Find("title")) model.title = String(title, At(Document, "title"));
    ReadUnits(document.Find("units"));
    ReadMaterials(document.Find("materials"));
    ReadSections(document.Find("sections"));
    ReadNodes(document.Find("nodes"));
    // Needs the nodes for its references and lengths, and the names of materials and sections. The
    // load cases in turn need the members, so these calls cannot change places freely.
    ReadMembers(document.Find("members"));
    ReadLoadCases(document.Find("loadCases"));
    // Needs the names of the load cases, and the envelopes after it need those of the
    // combinations.
    if (const JsonValue list = document.Find("combinations")) ReadCombinations(list);
    if (const JsonValue list = document.Find("envelopes")) ReadEnvelopes(list);
    if (const JsonValue legacy = document.Find("legacy")) ReadLegacy(legacy);
  }
};

// --- Writing ----------------------------------------------------------------

bool IsPositiveZero(double value) { return value == 0.0 && !std::signbit(value); }

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself. The writer may leave out or
// merge a value only when the reader would restore the very same double.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// A JSON string: printable ASCII as it is, anything else through the JSON
// library's escaping (invalid UTF-8 becomes U+FFFD).
void AppendString(std::string& out, std::string_view text) {
  // Bytes of 0x80 and above fail one of the two bounds whether char is signed or not, so text
  // beyond ASCII takes the escaping route.
  const bool plain = std::all_of(text.begin(), text.end(),
                                 [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
  if (!plain) {
    out += JsonQuoted(text);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

// One object on one line: {"key": value, ...}. Keys are the format's own
// words, written as they are; a name used as a key goes through NameKey.
class Line {
 public:
  // Writes straight into out and holds no text of its own. An object inside another is a second
  // Line on the same string, which has to be closed before the outer one goes on.
  explicit Line(std::string& out) : out_(out) {}
  // Leaves the text waiting for a value, which the caller must append next: through the other
  // methods, through Raw or with a nested Line.
  Line& Key(std::string_view key) {
    out_ += first_ ? "{\"" : ", \"";
    first_ = false;
    out_ += key;
    out_ += "\": ";
    return *this;
  }
  Line& NameKey(std::string_view name) {
    out_ += first_ ? "{" : ", ";
    first_ = false;
    AppendString(out_, name);
    out_ += ": ";
    return *this;
  }
  Line& Number(std::string_view key, double value) {
    Key(key);
    AppendNumber(out_, value);
    return *this;
  }
  // A number that says something beside its default, +0.0.
  Line& Unless0(std::string_view key, double value) {
    // A -0.0 is written although it equals the default, because leaving it out would read back as
    // +0.0 and lose the sign.
    if (!IsPositiveZero(value)) Number(key, value);
    return *this;
  }
  Line& Integer(std::string_view key, long long value) {
    Key(key);
    out_ += std::to_string(value);
    return *this;
  }
  Line& Text(std::string_view key, std::string_view text) {
    Key(key);
    AppendString(out_, text);
    return *this;
  }
  // Puts the word between quotes without escaping, so it is for the format's own words and
  // hexadecimal digits. Names and titles go through Text.
  Line& Word(std::string_view key, std::string_view word) {
    Key(key);
    out_ += '"';
    out_ += word;
    out_ += '"';
    return *this;
  }
  // For a value that no method here writes, such as true, to be appended after Key.
  std::string& Raw() { return out_; }
  // Ends the object; an object without keys is {}.
  void Close() { out_ += first_ ? "{}" : "}"; }
  bool Empty() const { return first_; }

 private:
  std::string& out_;
  // True until a key is written. It chooses between the opening brace and a comma, and lets Close
  // write {} for an object that was never opened.
  bool first_ = true;
};

// Two blanks for each level of depth.
void Indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(2 * depth), ' '); }

// A list of items, one a line at depth + 1: "key": [ ... ], or [] when
// empty. Each item is written by line(out, item).
template <typename Items, typename WriteItem>
void WriteList(std::string& out, int depth, std::string_view key, const Items& items, WriteItem writeItem) {
  // The list indents its own first line but ends without a comma or line break. The caller adds
  // one or the other, as it alone knows whether more keys follow.
  Indent(out, depth);
  out += '"';
  out += key;
  out += "\": ";
  if (items.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  bool first = true;
  for (const auto& item : items) {
    // The comma goes before each item but the first, so none is left after the last one, which
    // JSON does not allow.
    if (!first) out += ",\n";
    first = false;
    Indent(out, depth + 1);
    writeItem(out, item);
  }
  out += '\n';
  Indent(out, depth);
  out += ']';
}

void WriteFreedomSupport(Line& line, std::string_view key, const FreedomSupport& support) {
  // A free freedom writes nothing at all, and the reader takes a missing key for free.
  if (support.restraint == Restraint::Fixed) line.Word(key, "fixed");
  if (support.restraint != Restraint::Spring) return;
  line.Key(key);
  Line spring(line.Raw());
  // A nested object on the same string, closed within the statement, so the caller can go on with
  // its own line.
  spring.Number("spring", support.stiffness).Close();
}

void WriteNode(std::string& out, const FrameNode& node) {
  Line line(out);
  line.Number("x", node.x).Number("y", node.y);
  // True when the support says something beyond the defaults. An angle on an otherwise free node
  // counts too, so that it is not lost.
  const bool supported = !IsPositiveZero(node.supportAngle) || node.support[0].restraint != Restraint::Free ||
                         node.support[1].restraint != Restraint::Free ||
                         node.support[2].restraint != Restraint::Free;
  if (supported) {
    line.Key("support");
    Line support(out);
    support.Unless0("angle", node.supportAngle);
    for (int f = 0; f < 3; ++f) WriteFreedomSupport(support, Word(FreedomKeys, f), node.support[f]);
    support.Close();
  }
  line.Close();
}

void WriteMember(std::string& out, const FrameModel& model, const FrameMember& member) {
  Line line(out);
  line.Integer("i", member.i)
      .Integer("j", member.j)
      .Text("section", model.sections[static_cast<std::size_t>(member.section)].name)
      .Text("material", model.materials[static_cast<std::size_t>(member.material)].name);
  // Rigid ends are left out, as the reader's default. Testing first avoids an empty "releases"
  // object on a member without hinges.
  if (member.releases[0] == EndRelease::Hinge || member.releases[1] == EndRelease::Hinge) {
    line.Key("releases");
    Line releases(out);
    if (member.releases[0] == EndRelease::Hinge) releases.Word("i", "hinge");
    if (member.releases[1] == EndRelease::Hinge) releases.Word("j", "hinge");
    releases.Close();
  }
  line.Close();
}

void WriteMemberLoad(std::string& out, const FrameModel& model, const MemberLoad& load) {
  Line line(out);
  line.Integer("member", load.member);
  // Looked up for a moment as well, which then does not write it, so load.direction has to be a
  // valid value for every kind of load.
  const std::string_view direction = Word(DirectionWords, static_cast<int>(load.direction));
  switch (load.kind) {
    case MemberLoadKind::PointForce:
      line.Word("type", "point").Number("at", load.from).Word("direction", direction).Number("value", load.start);
      break;
    case MemberLoadKind::PointMoment:
      line.Word("type", "moment").Number("at", load.from).Number("value", load.start);
      break;
    case MemberLoadKind::Distributed: {
      line.Word("type", "distributed").Word("direction", direction);
      // Compared to the bit: a load from 0.0 to -0.0 keeps "wStart" and "wEnd", since a single "w"
      // would give both ends the same sign.
      if (SameBits(load.start, load.end)) {
        line.Number("w", load.start);
      } else {
        line.Number("wStart", load.start).Number("wEnd", load.end);
      }
      line.Unless0("from", load.from);
      // Left out when the load reaches the end of the member, because the reader fills in the same
      // function's result from the same coordinates.
      if (!SameBits(load.to, MeasureFrameMember(model, load.member).length)) line.Number("to", load.to);
      if (load.projected) line.Key("projected").Raw() += "true";
      break;
    }
  }
  line.Close();
}

// One entry per run of one node's freedoms in the order u, v, r, as the
// reader gives them back.
std::vector<std::vector<Settlement>> SettlementEntries(const std::vector<Settlement>& settlements) {
  std::vector<std::vector<Settlement>> entries;
  for (const Settlement& settlement : settlements) {
    // A new entry starts when the node changes or the freedom does not increase. For node 2 with
    // u, r, v the result is two entries, {u, r} and {v}; in one object the reader would return
    // them as u, v, r and change their order. No entry is ever empty, so back() is valid once the
    // first exists.
    if (entries.empty() || entries.back().back().node != settlement.node ||
        settlement.freedom <= entries.back().back().freedom) {
      entries.emplace_back();
    }
    entries.back().push_back(settlement);
  }
  return entries;
}

void WriteLoadCase(std::string& out, const FrameModel& model, const LoadCase& loadCase, int depth) {
  // A case without loads fits on one line; one with loads is spread out so that its lists can have
  // a line per item.
  const bool lists = !loadCase.nodalLoads.empty() || !loadCase.memberLoads.empty() ||
                     !loadCase.temperatureLoads.empty() || !loadCase.settlements.empty();
  const std::string_view kind = Word(CaseKindWords, static_cast<int>(loadCase.kind));
  if (!lists) {
    Line line(out);
    line.Text("name", loadCase.name).Word("kind", kind).Unless0("selfWeight", loadCase.selfWeightFactor).Close();
    return;
  }
  // Over several lines: each key of the case on its own line.
  out += "{\n";
  // Writes the indented key and returns the string for the value. In a call such as
  // AppendString(field("name"), ...) the key is therefore in place before the function starts to
  // write.
  auto field = [&](std::string_view key) -> std::string& {
    Indent(out, depth + 1);
    out += '"';
    out += key;
    out += "\": ";
    return out;
  };
  AppendString(field("name"), loadCase.name);
  out += ",\n";
  field("kind") += "\"" + std::string(kind) + "\"";
  if (!IsPositiveZero(loadCase.selfWeightFactor)) {
    out += ",\n";
    AppendNumber(field("selfWeight"), loadCase.selfWeightFactor);
  }
  if (!loadCase.nodalLoads.empty()) {
    out += ",\n";
    // Components of +0.0 are left out, and a load with nothing else shrinks to its node number,
    // which the reader accepts.
    WriteList(out, depth + 1, "nodalLoads", loadCase.nodalLoads, [](std::string& o, const NodalLoad& load) {
      Line line(o);
      line.Integer("node", load.node).Unless0("fx", load.fx).Unless0("fy", load.fy).Unless0("m", load.moment).Close();
    });
  }
  if (!loadCase.memberLoads.empty()) {
    out += ",\n";
    WriteList(out, depth + 1, "memberLoads", loadCase.memberLoads,
              [&](std::string& o, const MemberLoad& load) { WriteMemberLoad(o, model, load); });
  }
  if (!loadCase.temperatureLoads.empty()) {
    out += ",\n";
    WriteList(out, depth + 1, "temperatureLoads", loadCase.temperatureLoads,
              [](std::string& o, const TemperatureLoad& load) {
                Line line(o);
                line.Integer("member", load.member).Unless0("uniform", load.uniform).Unless0("gradient", load.gradient);
                line.Close();
              });
  }
  if (!loadCase.settlements.empty()) {
    out += ",\n";
    WriteList(out, depth + 1, "settlements", SettlementEntries(loadCase.settlements),
              [](std::string& o, const std::vector<Settlement>& entry) {
                Line line(o);
                line.Integer("node", entry.front().node);
                for (const Settlement& settlement : entry) {
                  // Written even when it is zero, unlike the components of other loads: here the
                  // presence of the key says that the freedom is listed, and an entry with no
                  // freedom would be refused on reading.
                  line.Number(Word(FreedomKeys, settlement.freedom), settlement.value);
                }
                line.Close();
              });
  }
  out += '\n';
  Indent(out, depth);
  out += '}';
}

std::string HexOf(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : bytes) {
    // Through unsigned char, since a byte such as 0x8A in a signed char is negative and its shift
    // would give an index before the table. It comes out as "8A", the form TitleBytes turns back
    // into the byte.
    const auto b = static_cast<unsigned char>(c);
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

}  // namespace

// The path is empty for a fault of the document as a whole, and then there is no prefix to print.
std::string ModelFileError::Message() const { return path.empty() ? what : path + ": " + what; }

bool ReadModelFile(std::string_view text, FrameModel& model, ModelFileError& error) {
  // Emptied before parsing, so that nothing from an earlier use stays in the lists, which the
  // reader only appends to. A text that does not parse thus leaves an empty model behind.
  model = FrameModel{};
  JsonDocument document;
  JsonFault fault;
  if (!document.Parse(text, fault)) {
    error = {fault.path, fault.what};
    return false;
  }
  // Only a refusal from the walk is turned into an error here; other exceptions, such as a failed
  // allocation, pass on to the caller.
  try {
    ModelReader reader{model, {}, {}, {}, {}};
    reader.Read(document.Root());
  } catch (const Fault& refusal) {
    // Throws away what was read before the fault, so the caller gets a whole model or an empty
    // one. When the read succeeds, error is left untouched.
    model = FrameModel{};
    error = {refusal.path, refusal.what};
    return false;
  }
  return true;
}

// Checks nothing: the positions and numbers by which members, loads, combinations and envelopes
// refer to other items are used as they are and have to be valid.
std::string WriteModelFile(const FrameModel& model) {
  std::string out;
  // About 60 bytes a line, a line per item.
  std::size_t items = model.nodes.size() + model.members.size();
  for (const LoadCase& loadCase : model.loadCases) {
    items += loadCase.nodalLoads.size() + loadCase.memberLoads.size() + loadCase.temperatureLoads.size() +
             loadCase.settlements.size();
  }
  // A rough estimate to spare reallocations, with room above the usual line: 10 items reserve 80 *
  // 10 + 1024 = 1824 bytes. A longer text simply grows the string.
  out.reserve(80 * items + 1024);

  // The format word and version have to match what ModelReader::Read tests, or files written here
  // would be refused.
  out += "{\n  \"format\": \"planeframe-model\",\n  \"version\": 1,\n";
  // An empty title is left out, and the reader then leaves the title empty.
  if (!model.title.empty()) {
    out += "  \"title\": ";
    AppendString(out, model.title);
    out += ",\n";
  }
  out += "  \"units\": ";
  Line units(out);
  units.Word("force", Word(ForceUnitWords, static_cast<int>(model.units.force)))
      .Word("length", Word(LengthUnitWords, static_cast<int>(model.units.length)))
      .Close();
  out += ",\n";
  WriteList(out, 1, "materials", model.materials, [](std::string& o, const FrameMaterial& material) {
    // A zero alpha or unitWeight stands for "not given" and must be left out, because the reader
    // refuses a written 0 for either key.
    Line line(o);
    line.Text("name", material.name)
        .Number("E", material.modulus)
        .Unless0("alpha", material.expansion)
        .Unless0("unitWeight", material.unitWeight)
        .Close();
  });
  out += ",\n";
  WriteList(out, 1, "sections", model.sections, [](std::string& o, const FrameSection& section) {
    // The depth follows the same rule: 0.0 is left out, as a written 0 would be refused.
    Line line(o);
    line.Text("name", section.name)
        .Number("A", section.area)
        .Number("I", section.inertia)
        .Unless0("depth", section.depth)
        .Close();
  });
  out += ",\n";
  WriteList(out, 1, "nodes", model.nodes, WriteNode);
  out += ",\n";
  WriteList(out, 1, "members", model.members,
            [&](std::string& o, const FrameMember& member) { WriteMember(o, model, member); });
  out += ",\n";
  // The 2 is the depth at which WriteList puts the items of a list of depth 1, so a case over
  // several lines has its closing brace under its opening one.
  WriteList(out, 1, "loadCases", model.loadCases,
            [&](std::string& o, const LoadCase& loadCase) { WriteLoadCase(o, model, loadCase, 2); });
  // Optional lists are left out when empty, while the lists above are required by the reader and
  // are written as [] if they hold nothing.
  if (!model.combinations.empty()) {
    out += ",\n";
    WriteList(out, 1, "combinations", model.combinations, [&](std::string& o, const Combination& combination) {
      Line line(o);
      line.Text("name", combination.name).Key("factors");
      Line factors(o);
      for (const CombinationTerm& term : combination.terms) {
        // The model refers to a load case by position but the file by name, so the name becomes
        // the key, escaped where needed.
        factors.NameKey(model.loadCases[static_cast<std::size_t>(term.loadCase)].name);
        AppendNumber(o, term.factor);
      }
      factors.Close();
      line.Close();
    });
  }
  if (!model.envelopes.empty()) {
    out += ",\n";
    WriteList(out, 1, "envelopes", model.envelopes, [&](std::string& o, const Envelope& envelope) {
      Line line(o);
      line.Text("name", envelope.name).Key("combinations");
      // The array is written by hand to keep the envelope on one line; WriteList would put each
      // name on its own.
      o += '[';
      for (std::size_t k = 0; k < envelope.combinations.size(); ++k) {
        if (k > 0) o += ", ";
        AppendString(o, model.combinations[static_cast<std::size_t>(envelope.combinations[k])].name);
      }
      o += ']';
      line.Close();
    });
  }
  // Decided by the flag and not by the titles' contents, so titles made up of padding alone are
  // kept as well.
  if (model.legacy.present) {
    out += ",\n  \"legacy\": ";
    Line legacy(out);
    legacy.Word("nodalLoadTitle", HexOf(model.legacy.nodalLoadTitle))
        .Word("memberLoadTitle", HexOf(model.legacy.memberLoadTitle))
        .Close();
  }
  out += "\n}\n";
  return out;
}

}  // namespace planeframe
