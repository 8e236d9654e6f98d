// The model file's reader and writer. The reader parses the whole text
// into a JSON document first (with a callback that finds what the document
// itself forgets: a key given twice, and where a number overflowed), then
// walks it in one fixed order, each value checked where it is read; the
// first fault ends the walk. The writer builds the document in the keys'
// documented order and lays it out with one line per node, member, load,
// section, material and combination.
#include "model_file/model_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame_model/frame_geometry.h"
#include "model/model_store.h"

namespace planeframe {
namespace {

using Json = nlohmann::ordered_json;

// The first fault found, thrown from deep in the walk to ReadModelFile.
struct Fault {
  std::string path;
  std::string what;
};

[[noreturn]] void Refuse(const std::string& path, const std::string& what) { throw Fault{path, what}; }

// A text as a JSON string literal, for messages: "H-300".
std::string Quoted(std::string_view text) {
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A number as the file would write it: 2.0, 0.30000000000000004.
std::string NumberText(double value) { return Json(value).dump(); }

bool IsPlainKey(std::string_view key) {
  if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Paths into the document: members[12].releases.j, combinations[1].factors["1.2D"].
std::string KeyPath(const std::string& path, std::string_view key) {
  if (!IsPlainKey(key)) return path + "[" + Quoted(key) + "]";
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string IndexPath(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Follows the parse, container by container, so that a fault the parser
// meets (or a key given twice, which the document keeps only once) is
// named by its path.
class ParseTracker {
 public:
  bool Handle(Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start: {
        std::string path = PendingPath();
        BeginValue();
        frames_.push_back({event == Json::parse_event_t::array_start, 0, {}, {}, std::move(path)});
        break;
      }
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        frames_.pop_back();
        break;
      case Json::parse_event_t::key: {
        Frame& frame = frames_.back();
        frame.key = parsed.get<std::string>();
        if (!frame.keys.insert(frame.key).second && !fault_) {
          fault_ = Fault{KeyPath(frame.path, frame.key), "duplicated key"};
        }
        break;
      }
      case Json::parse_event_t::value:
        BeginValue();
        break;
    }
    return true;
  }

  // The path of the value being parsed.
  std::string PendingPath() const {
    if (frames_.empty()) return {};
    const Frame& frame = frames_.back();
    return frame.array ? IndexPath(frame.path, frame.count) : KeyPath(frame.path, frame.key);
  }

  const std::optional<Fault>& fault() const { return fault_; }

 private:
  struct Frame {
    bool array;
    std::size_t count;  // elements begun, for an array
    std::string key;    // the key of the value being parsed, for an object
    std::set<std::string> keys;
    std::string path;
  };

  void BeginValue() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
  }

  std::vector<Frame> frames_;
  std::optional<Fault> fault_;
};

// "not JSON: line 3, column 5: syntax error while parsing ..." from the
// parser's own message.
std::string SyntaxFault(const char* message) {
  std::string_view text = message;
  const std::string_view mark = "parse error at ";
  const std::size_t at = text.find(mark);
  if (at != std::string_view::npos) text.remove_prefix(at + mark.size());
  return "not JSON: " + std::string(text);
}

// --- Reading values ---------------------------------------------------------

void ExpectObject(const Json& value, const std::string& path) {
  if (!value.is_object()) Refuse(path, "expected an object");
}

void ExpectArray(const Json& value, const std::string& path) {
  if (!value.is_array()) Refuse(path, "expected an array");
}

// Refuses a key the object may not have (in the document's order), then a
// key it must have and lacks (in the order given).
void CheckKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed,
               std::initializer_list<std::string_view> required) {
  for (const auto& item : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      Refuse(path, "unknown key " + Quoted(item.key()));
    }
  }
  for (std::string_view key : required) {
    if (!object.contains(key)) Refuse(path, "missing key " + Quoted(key));
  }
}

const Json* Find(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

double Number(const Json& value, const std::string& path) {
  if (!value.is_number()) Refuse(path, "expected a number");
  return value.get<double>();
}

double PositiveNumber(const Json& value, const std::string& path) {
  const double number = Number(value, path);
  if (!(number > 0.0)) Refuse(path, "expected a number above 0");
  return number;
}

// An optional number of an object, def when the key is absent.
double OptionalNumber(const Json& object, const std::string& path, std::string_view key, double def) {
  const Json* value = Find(object, key);
  return value == nullptr ? def : Number(*value, KeyPath(path, key));
}

double OptionalPositiveNumber(const Json& object, const std::string& path, std::string_view key) {
  const Json* value = Find(object, key);
  return value == nullptr ? 0.0 : PositiveNumber(*value, KeyPath(path, key));
}

const std::string& String(const Json& value, const std::string& path) {
  if (!value.is_string()) Refuse(path, "expected a string");
  return value.get_ref<const std::string&>();
}

const std::string& Name(const Json& value, const std::string& path) {
  const std::string& name = String(value, path);
  if (name.empty()) Refuse(path, "expected a name, not an empty string");
  return name;
}

// `expected "a", "b" or "c"`
std::string ChoicesText(std::span<const std::string_view> words) {
  std::string text = "expected ";
  std::size_t k = 0;
  for (std::string_view word : words) {
    if (k > 0) text += k + 1 == words.size() ? " or " : ", ";
    text += Quoted(word);
    ++k;
  }
  return text;
}

// The position of the word in words, refusing any other value.
int Choice(const Json& value, const std::string& path, std::span<const std::string_view> words) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    int k = 0;
    for (std::string_view word : words) {
      if (text == word) return k;
      ++k;
    }
  }
  Refuse(path, ChoicesText(words));
}

std::string CountText(std::size_t count, const char* singular, const char* plural) {
  if (count == 0) return std::string("no ") + plural;
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// A 1-based reference to one of count things: an integer from 1 to count.
int Reference(const Json& value, const std::string& path, std::size_t count, const char* singular,
              const char* plural) {
  const bool integral = value.is_number_integer() ||
                        (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>());
  if (!integral) Refuse(path, std::string("expected a ") + singular + " number (an integer)");
  const double number = value.get<double>();
  if (!(number >= 1.0 && number <= static_cast<double>(count))) {
    Refuse(path, std::string(singular) + " " + value.dump() + " does not exist (the model has " +
                     CountText(count, singular, plural) + ")");
  }
  return static_cast<int>(number);
}

// The names of a list, each with its place, for references and for
// refusing a name given twice.
class NameIndex {
 public:
  void Add(const std::string& name, const std::string& path, const std::string& listPath, std::size_t k) {
    const auto [place, added] = places_.emplace(name, k);
    if (!added) Refuse(path, Quoted(name) + " is also the name of " + IndexPath(listPath, place->second));
  }
  // The place of the name, or -1.
  int Find(const std::string& name) const {
    const auto place = places_.find(name);
    return place == places_.end() ? -1 : static_cast<int>(place->second);
  }

 private:
  std::map<std::string, std::size_t> places_;
};

// --- The parts of a model ---------------------------------------------------

constexpr std::string_view ForceUnitWords[] = {"tf", "kN", "N"};
constexpr std::string_view LengthUnitWords[] = {"m", "mm"};
constexpr std::string_view FreedomKeys[] = {"u", "v", "r"};
constexpr std::string_view ReleaseWords[] = {"hinge", "rigid"};
constexpr std::string_view DirectionWords[] = {"globalX", "globalY", "localX", "localY"};
constexpr std::string_view LoadTypeWords[] = {"point", "moment", "distributed"};
constexpr std::string_view CaseKindWords[] = {"dead", "live", "snow", "wind", "seismic",
                                                                   "other"};

std::string_view Word(std::span<const std::string_view> words, int k) { return words[static_cast<std::size_t>(k)]; }

struct ModelReader {
  FrameModel& model;
  NameIndex sectionNames, materialNames, caseNames, combinationNames;

  void ReadUnits(const Json& units) {
    ExpectObject(units, "units");
    CheckKeys(units, "units", {"force", "length"}, {"force", "length"});
    model.units.force = static_cast<FrameForceUnit>(Choice(units["force"], "units.force", ForceUnitWords));
    model.units.length =
        static_cast<FrameLengthUnit>(Choice(units["length"], "units.length", LengthUnitWords));
  }

  void ReadMaterials(const Json& list) {
    ExpectArray(list, "materials");
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string path = IndexPath("materials", k);
      const Json& item = list[k];
      ExpectObject(item, path);
      CheckKeys(item, path, {"name", "E", "alpha", "unitWeight"}, {"name", "E"});
      FrameMaterial material;
      material.name = Name(item["name"], KeyPath(path, "name"));
      materialNames.Add(material.name, KeyPath(path, "name"), "materials", k);
      material.modulus = PositiveNumber(item["E"], KeyPath(path, "E"));
      material.expansion = OptionalPositiveNumber(item, path, "alpha");
      material.unitWeight = OptionalPositiveNumber(item, path, "unitWeight");
      model.materials.push_back(std::move(material));
    }
  }

  void ReadSections(const Json& list) {
    ExpectArray(list, "sections");
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string path = IndexPath("sections", k);
      const Json& item = list[k];
      ExpectObject(item, path);
      CheckKeys(item, path, {"name", "A", "I", "depth"}, {"name", "A", "I"});
      FrameSection section;
      section.name = Name(item["name"], KeyPath(path, "name"));
      sectionNames.Add(section.name, KeyPath(path, "name"), "sections", k);
      section.area = PositiveNumber(item["A"], KeyPath(path, "A"));
      section.inertia = PositiveNumber(item["I"], KeyPath(path, "I"));
      section.depth = OptionalPositiveNumber(item, path, "depth");
      model.sections.push_back(std::move(section));
    }
  }

  void ReadFreedomSupport(const Json& value, const std::string& path, FreedomSupport& support) {
    if (value.is_object()) {
      CheckKeys(value, path, {"spring"}, {"spring"});
      support.restraint = Restraint::Spring;
      support.stiffness = PositiveNumber(value["spring"], KeyPath(path, "spring"));
      return;
    }
    if (value == "free") return;
    if (value == "fixed") {
      support.restraint = Restraint::Fixed;
      return;
    }
    Refuse(path, R"(expected "free", "fixed" or {"spring": stiffness})");
  }

  void ReadNodes(const Json& list) {
    ExpectArray(list, "nodes");
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string path = IndexPath("nodes", k);
      const Json& item = list[k];
      ExpectObject(item, path);
      CheckKeys(item, path, {"x", "y", "support"}, {"x", "y"});
      FrameNode node;
      node.x = Number(item["x"], KeyPath(path, "x"));
      node.y = Number(item["y"], KeyPath(path, "y"));
      if (const Json* support = Find(item, "support")) {
        const std::string supportPath = KeyPath(path, "support");
        ExpectObject(*support, supportPath);
        CheckKeys(*support, supportPath, {"angle", "u", "v", "r"}, {});
        node.supportAngle = OptionalNumber(*support, supportPath, "angle", 0.0);
        for (int f = 0; f < 3; ++f) {
          const std::string_view key = Word(FreedomKeys, f);
          if (const Json* freedom = Find(*support, key)) {
            ReadFreedomSupport(*freedom, KeyPath(supportPath, key), node.support[f]);
          }
        }
      }
      model.nodes.push_back(node);
    }
  }

  void ReadMembers(const Json& list) {
    ExpectArray(list, "members");
    const std::size_t nodes = model.nodes.size();
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string path = IndexPath("members", k);
      const Json& item = list[k];
      ExpectObject(item, path);
      CheckKeys(item, path, {"i", "j", "section", "material", "releases"}, {"i", "j", "section", "material"});
      FrameMember member;
      member.i = Reference(item["i"], KeyPath(path, "i"), nodes, "node", "nodes");
      member.j = Reference(item["j"], KeyPath(path, "j"), nodes, "node", "nodes");
      if (member.i == member.j) {
        Refuse(KeyPath(path, "j"), "the member joins node " + std::to_string(member.i) + " to itself");
      }
      const std::string& section = Name(item["section"], KeyPath(path, "section"));
      member.section = sectionNames.Find(section);
      if (member.section < 0) Refuse(KeyPath(path, "section"), "no section named " + Quoted(section));
      const std::string& material = Name(item["material"], KeyPath(path, "material"));
      member.material = materialNames.Find(material);
      if (member.material < 0) Refuse(KeyPath(path, "material"), "no material named " + Quoted(material));
      if (const Json* releases = Find(item, "releases")) {
        const std::string releasesPath = KeyPath(path, "releases");
        ExpectObject(*releases, releasesPath);
        CheckKeys(*releases, releasesPath, {"i", "j"}, {});
        for (int end = 0; end < 2; ++end) {
          const char* key = end == 0 ? "i" : "j";
          if (const Json* release = Find(*releases, key)) {
            const int word = Choice(*release, KeyPath(releasesPath, key), ReleaseWords);
            member.releases[end] = word == 0 ? EndRelease::Hinge : EndRelease::Rigid;
          }
        }
      }
      model.members.push_back(member);
      if (MeasureFrameMember(model, static_cast<int>(k + 1)).length == 0.0) {
        model.members.pop_back();
        Refuse(path, "zero length: nodes " + std::to_string(member.i) + " and " + std::to_string(member.j) +
                         " lie at the same point");
      }
    }
  }

  // A distance along member m from its end i, within its length; a
  // distance beyond an end by no more than round-off is that end.
  double Distance(const Json& value, const std::string& path, int m) {
    const double length = MeasureFrameMember(model, m).length;
    const double distance = Number(value, path);
    const double tolerance = 1e-9 * length;
    if (distance < -tolerance || distance > length + tolerance) {
      Refuse(path, NumberText(distance) + " is outside member " + std::to_string(m) + " (length " +
                       NumberText(length) + ")");
    }
    if (distance < 0.0) return 0.0;
    if (distance > length) return length;
    return distance;
  }

  MemberLoad ReadMemberLoad(const Json& item, const std::string& path) {
    ExpectObject(item, path);
    const Json* type = Find(item, "type");
    if (type == nullptr) Refuse(path, "missing key \"type\"");
    MemberLoad load;
    const int kind = Choice(*type, KeyPath(path, "type"), LoadTypeWords);
    if (kind == 0) {
      load.kind = MemberLoadKind::PointForce;
      CheckKeys(item, path, {"member", "type", "at", "direction", "value"},
                {"member", "at", "direction", "value"});
    } else if (kind == 1) {
      load.kind = MemberLoadKind::PointMoment;
      CheckKeys(item, path, {"member", "type", "at", "value"}, {"member", "at", "value"});
    } else {
      load.kind = MemberLoadKind::Distributed;
      CheckKeys(item, path, {"member", "type", "direction", "w", "wStart", "wEnd", "from", "to", "projected"},
                {"member", "direction"});
    }
    load.member = Reference(item["member"], KeyPath(path, "member"), model.members.size(), "member", "members");
    if (load.kind != MemberLoadKind::PointMoment) {
      load.direction = static_cast<LoadDirection>(Choice(item["direction"], KeyPath(path, "direction"),
                                                          DirectionWords));
    }
    if (load.kind != MemberLoadKind::Distributed) {
      load.from = Distance(item["at"], KeyPath(path, "at"), load.member);
      load.start = Number(item["value"], KeyPath(path, "value"));
      return load;
    }

    const Json* w = Find(item, "w");
    const Json* wStart = Find(item, "wStart");
    const Json* wEnd = Find(item, "wEnd");
    if (w != nullptr && (wStart != nullptr || wEnd != nullptr)) {
      Refuse(path, R"(give either "w" or "wStart" and "wEnd", not both)");
    }
    if (w != nullptr) {
      load.start = load.end = Number(*w, KeyPath(path, "w"));
    } else if (wStart == nullptr && wEnd == nullptr) {
      Refuse(path, R"(missing key "w" (or "wStart" and "wEnd"))");
    } else if (wEnd == nullptr) {
      Refuse(path, R"(missing key "wEnd")");
    } else if (wStart == nullptr) {
      Refuse(path, R"(missing key "wStart")");
    } else {
      load.start = Number(*wStart, KeyPath(path, "wStart"));
      load.end = Number(*wEnd, KeyPath(path, "wEnd"));
    }
    const Json* from = Find(item, "from");
    const Json* to = Find(item, "to");
    load.from = from == nullptr ? 0.0 : Distance(*from, KeyPath(path, "from"), load.member);
    load.to = to == nullptr ? MeasureFrameMember(model, load.member).length
                            : Distance(*to, KeyPath(path, "to"), load.member);
    if (!(load.from < load.to)) {
      Refuse(to != nullptr ? KeyPath(path, "to") : KeyPath(path, "from"),
             "the load ends at " + NumberText(load.to) + ", not beyond its start " + NumberText(load.from));
    }
    if (const Json* projected = Find(item, "projected")) {
      if (!projected->is_boolean()) Refuse(KeyPath(path, "projected"), "expected true or false");
      load.projected = projected->get<bool>();
      if (load.projected &&
          (load.direction == LoadDirection::LocalX || load.direction == LoadDirection::LocalY)) {
        Refuse(KeyPath(path, "projected"), "only a load in a global direction is projected");
      }
    }
    return load;
  }

  void ReadTemperatureLoad(const Json& item, const std::string& path, TemperatureLoad& load) {
    ExpectObject(item, path);
    CheckKeys(item, path, {"member", "uniform", "gradient"}, {"member"});
    load.member = Reference(item["member"], KeyPath(path, "member"), model.members.size(), "member", "members");
    load.uniform = OptionalNumber(item, path, "uniform", 0.0);
    load.gradient = OptionalNumber(item, path, "gradient", 0.0);
    const FrameMember& member = model.members[static_cast<std::size_t>(load.member - 1)];
    const FrameMaterial& material = model.materials[static_cast<std::size_t>(member.material)];
    const FrameSection& section = model.sections[static_cast<std::size_t>(member.section)];
    const std::string memberText = " of member " + std::to_string(load.member);
    if (load.uniform != 0.0 && material.expansion == 0.0) {
      Refuse(KeyPath(path, "uniform"), "material " + Quoted(material.name) + memberText + " has no alpha");
    }
    if (load.gradient != 0.0 && material.expansion == 0.0) {
      Refuse(KeyPath(path, "gradient"), "material " + Quoted(material.name) + memberText + " has no alpha");
    }
    if (load.gradient != 0.0 && section.depth == 0.0) {
      Refuse(KeyPath(path, "gradient"), "section " + Quoted(section.name) + memberText + " has no depth");
    }
  }

  // Appends the entry's settlements in the order u, v, r; a freedom settles
  // at most once in a case.
  void ReadSettlement(const Json& item, const std::string& listPath, std::size_t entry,
                      std::map<int, std::size_t>& settled, std::vector<Settlement>& settlements) {
    const std::string path = IndexPath(listPath, entry);
    ExpectObject(item, path);
    CheckKeys(item, path, {"node", "u", "v", "r"}, {"node"});
    const int node = Reference(item["node"], KeyPath(path, "node"), model.nodes.size(), "node", "nodes");
    bool any = false;
    for (int f = 0; f < 3; ++f) {
      const std::string_view key = Word(FreedomKeys, f);
      const Json* value = Find(item, key);
      if (value == nullptr) continue;
      any = true;
      const std::string valuePath = KeyPath(path, key);
      Settlement settlement{node, f, Number(*value, valuePath)};
      if (model.nodes[static_cast<std::size_t>(node - 1)].support[f].restraint != Restraint::Fixed) {
        Refuse(valuePath, std::string(key) + " is not fixed at node " + std::to_string(node));
      }
      const auto [earlier, first] = settled.emplace(3 * node + f, entry);
      if (!first) {
        Refuse(valuePath, std::string(key) + " of node " + std::to_string(node) + " settles in " +
                              IndexPath(listPath, earlier->second) + " too");
      }
      settlements.push_back(settlement);
    }
    if (!any) Refuse(path, R"(missing key "u", "v" or "r")");
  }

  void ReadLoadCase(const Json& item, const std::string& path, std::size_t k) {
    ExpectObject(item, path);
    CheckKeys(item, path,
              {"name", "kind", "selfWeight", "nodalLoads", "memberLoads", "temperatureLoads", "settlements"},
              {"name"});
    LoadCase loadCase;
    loadCase.name = Name(item["name"], KeyPath(path, "name"));
    caseNames.Add(loadCase.name, KeyPath(path, "name"), "loadCases", k);
    if (const Json* kind = Find(item, "kind")) {
      loadCase.kind = static_cast<LoadCaseKind>(Choice(*kind, KeyPath(path, "kind"), CaseKindWords));
    }
    loadCase.selfWeightFactor = OptionalNumber(item, path, "selfWeight", 0.0);
    if (loadCase.selfWeightFactor != 0.0) {
      for (std::size_t m = 0; m < model.members.size(); ++m) {
        const FrameMaterial& material =
            model.materials[static_cast<std::size_t>(model.members[m].material)];
        if (material.unitWeight == 0.0) {
          Refuse(KeyPath(path, "selfWeight"), "material " + Quoted(material.name) + " of member " +
                                                  std::to_string(m + 1) + " has no unitWeight");
        }
      }
    }
    if (const Json* list = Find(item, "nodalLoads")) {
      const std::string listPath = KeyPath(path, "nodalLoads");
      ExpectArray(*list, listPath);
      for (std::size_t n = 0; n < list->size(); ++n) {
        const std::string loadPath = IndexPath(listPath, n);
        const Json& load = (*list)[n];
        ExpectObject(load, loadPath);
        CheckKeys(load, loadPath, {"node", "fx", "fy", "m"}, {"node"});
        NodalLoad nodal;
        nodal.node = Reference(load["node"], KeyPath(loadPath, "node"), model.nodes.size(), "node", "nodes");
        nodal.fx = OptionalNumber(load, loadPath, "fx", 0.0);
        nodal.fy = OptionalNumber(load, loadPath, "fy", 0.0);
        nodal.moment = OptionalNumber(load, loadPath, "m", 0.0);
        loadCase.nodalLoads.push_back(nodal);
      }
    }
    if (const Json* list = Find(item, "memberLoads")) {
      const std::string listPath = KeyPath(path, "memberLoads");
      ExpectArray(*list, listPath);
      for (std::size_t n = 0; n < list->size(); ++n) {
        loadCase.memberLoads.push_back(ReadMemberLoad((*list)[n], IndexPath(listPath, n)));
      }
    }
    if (const Json* list = Find(item, "temperatureLoads")) {
      const std::string listPath = KeyPath(path, "temperatureLoads");
      ExpectArray(*list, listPath);
      loadCase.temperatureLoads.resize(list->size());
      for (std::size_t n = 0; n < list->size(); ++n) {
        ReadTemperatureLoad((*list)[n], IndexPath(listPath, n), loadCase.temperatureLoads[n]);
      }
    }
    if (const Json* list = Find(item, "settlements")) {
      const std::string listPath = KeyPath(path, "settlements");
      ExpectArray(*list, listPath);
      std::map<int, std::size_t> settled;
      for (std::size_t n = 0; n < list->size(); ++n) {
        ReadSettlement((*list)[n], listPath, n, settled, loadCase.settlements);
      }
    }
    model.loadCases.push_back(std::move(loadCase));
  }

  void ReadLoadCases(const Json& list) {
    ExpectArray(list, "loadCases");
    if (list.empty()) Refuse("loadCases", "expected at least one load case");
    for (std::size_t k = 0; k < list.size(); ++k) ReadLoadCase(list[k], IndexPath("loadCases", k), k);
  }

  void ReadCombinations(const Json& list) {
    ExpectArray(list, "combinations");
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string path = IndexPath("combinations", k);
      const Json& item = list[k];
      ExpectObject(item, path);
      CheckKeys(item, path, {"name", "factors"}, {"name", "factors"});
      Combination combination;
      combination.name = Name(item["name"], KeyPath(path, "name"));
      combinationNames.Add(combination.name, KeyPath(path, "name"), "combinations", k);
      const std::string factorsPath = KeyPath(path, "factors");
      const Json& factors = item["factors"];
      ExpectObject(factors, factorsPath);
      if (factors.empty()) Refuse(factorsPath, "expected at least one load case and its factor");
      for (const auto& factor : factors.items()) {
        const std::string factorPath = KeyPath(factorsPath, factor.key());
        const int loadCase = caseNames.Find(factor.key());
        if (loadCase < 0) Refuse(factorPath, "no load case named " + Quoted(factor.key()));
        combination.terms.push_back({loadCase, Number(factor.value(), factorPath)});
      }
      model.combinations.push_back(std::move(combination));
    }
  }

  void ReadEnvelopes(const Json& list) {
    ExpectArray(list, "envelopes");
    NameIndex envelopeNames;
    for (std::size_t k = 0; k < list.size(); ++k) {
      const std::string path = IndexPath("envelopes", k);
      const Json& item = list[k];
      ExpectObject(item, path);
      CheckKeys(item, path, {"name", "combinations"}, {"name", "combinations"});
      Envelope envelope;
      envelope.name = Name(item["name"], KeyPath(path, "name"));
      envelopeNames.Add(envelope.name, KeyPath(path, "name"), "envelopes", k);
      const std::string namesPath = KeyPath(path, "combinations");
      const Json& names = item["combinations"];
      ExpectArray(names, namesPath);
      if (names.empty()) Refuse(namesPath, "expected at least one combination");
      NameIndex listed;
      for (std::size_t n = 0; n < names.size(); ++n) {
        const std::string namePath = IndexPath(namesPath, n);
        const std::string& name = Name(names[n], namePath);
        const int combination = combinationNames.Find(name);
        if (combination < 0) Refuse(namePath, "no combination named " + Quoted(name));
        listed.Add(name, namePath, namesPath, n);
        envelope.combinations.push_back(combination);
      }
      model.envelopes.push_back(std::move(envelope));
    }
  }

  static std::string TitleBytes(const Json& value, const std::string& path) {
    const std::string& hex = String(value, path);
    auto digit = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const bool valid = hex.size() == 2 * LoadTitleLength &&
                       std::all_of(hex.begin(), hex.end(), [&](char c) { return digit(c) >= 0; });
    if (!valid) {
      Refuse(path, "expected " + std::to_string(2 * LoadTitleLength) + " hexadecimal digits (" +
                       std::to_string(LoadTitleLength) + " bytes)");
    }
    std::string bytes;
    for (std::size_t k = 0; k < hex.size(); k += 2) {
      bytes += static_cast<char>(digit(hex[k]) * 16 + digit(hex[k + 1]));
    }
    return bytes;
  }

  void ReadLegacy(const Json& legacy) {
    ExpectObject(legacy, "legacy");
    CheckKeys(legacy, "legacy", {"nodalLoadTitle", "memberLoadTitle"}, {"nodalLoadTitle", "memberLoadTitle"});
    model.legacy.present = true;
    model.legacy.nodalLoadTitle = TitleBytes(legacy["nodalLoadTitle"], "legacy.nodalLoadTitle");
    model.legacy.memberLoadTitle = TitleBytes(legacy["memberLoadTitle"], "legacy.memberLoadTitle");
  }

  void Read(const Json& document) {
    ExpectObject(document, "");
    // What the file is, before what it holds: another JSON file is named as
    // such rather than by its first unknown key.
    const Json* format = Find(document, "format");
    if (format == nullptr) Refuse("", "missing key \"format\" (not a planeframe model file)");
    if (*format != "planeframe-model") Refuse("format", "expected \"planeframe-model\"");
    const Json* version = Find(document, "version");
    if (version == nullptr) Refuse("", "missing key \"version\"");
    if (!version->is_number() || version->get<double>() != 1.0) Refuse("version", "expected 1");
    CheckKeys(document, "",
              {"$schema", "format", "version", "title", "units", "materials", "sections", "nodes", "members",
               "loadCases", "combinations", "envelopes", "legacy"},
              {"units", "materials", "sections", "nodes", "members", "loadCases"});
    if (const Json* schema = Find(document, "$schema")) String(*schema, KeyPath("", "$schema"));
    if (const Json* title = Find(document, "title")) model.title = String(*title, "title");
    ReadUnits(document["units"]);
    ReadMaterials(document["materials"]);
    ReadSections(document["sections"]);
    ReadNodes(document["nodes"]);
    ReadMembers(document["members"]);
    ReadLoadCases(document["loadCases"]);
    if (const Json* list = Find(document, "combinations")) ReadCombinations(*list);
    if (const Json* list = Find(document, "envelopes")) ReadEnvelopes(*list);
    if (const Json* legacy = Find(document, "legacy")) ReadLegacy(*legacy);
  }
};

// --- Writing ----------------------------------------------------------------

bool IsPositiveZero(double value) { return value == 0.0 && !std::signbit(value); }

// A value that says something beside its default, +0.0.
void PutNumber(Json& object, const char* key, double value) {
  if (!IsPositiveZero(value)) object[key] = value;
}

Json FreedomSupportJson(const FreedomSupport& support) {
  switch (support.restraint) {
    case Restraint::Fixed: return "fixed";
    case Restraint::Spring: return Json{{"spring", support.stiffness}};
    case Restraint::Free: break;
  }
  return "free";
}

Json NodeJson(const FrameNode& node) {
  Json item = {{"x", node.x}, {"y", node.y}};
  Json support = Json::object();
  PutNumber(support, "angle", node.supportAngle);
  for (int f = 0; f < 3; ++f) {
    if (node.support[f].restraint != Restraint::Free) {
      support[std::string(Word(FreedomKeys, f))] = FreedomSupportJson(node.support[f]);
    }
  }
  if (!support.empty()) item["support"] = std::move(support);
  return item;
}

Json MemberJson(const FrameModel& model, const FrameMember& member) {
  Json item = {{"i", member.i},
               {"j", member.j},
               {"section", model.sections[static_cast<std::size_t>(member.section)].name},
               {"material", model.materials[static_cast<std::size_t>(member.material)].name}};
  Json releases = Json::object();
  for (int end = 0; end < 2; ++end) {
    if (member.releases[end] == EndRelease::Hinge) releases[end == 0 ? "i" : "j"] = "hinge";
  }
  if (!releases.empty()) item["releases"] = std::move(releases);
  return item;
}

Json MemberLoadJson(const FrameModel& model, const MemberLoad& load) {
  Json item = {{"member", load.member}};
  const std::string direction(Word(DirectionWords, static_cast<int>(load.direction)));
  switch (load.kind) {
    case MemberLoadKind::PointForce:
      item["type"] = "point";
      item["at"] = load.from;
      item["direction"] = direction;
      item["value"] = load.start;
      return item;
    case MemberLoadKind::PointMoment:
      item["type"] = "moment";
      item["at"] = load.from;
      item["value"] = load.start;
      return item;
    case MemberLoadKind::Distributed:
      break;
  }
  item["type"] = "distributed";
  item["direction"] = direction;
  if (std::memcmp(&load.start, &load.end, sizeof(double)) == 0) {
    item["w"] = load.start;
  } else {
    item["wStart"] = load.start;
    item["wEnd"] = load.end;
  }
  PutNumber(item, "from", load.from);
  const double length = MeasureFrameMember(model, load.member).length;
  if (std::memcmp(&load.to, &length, sizeof(double)) != 0) item["to"] = load.to;
  if (load.projected) item["projected"] = true;
  return item;
}

Json LoadCaseJson(const FrameModel& model, const LoadCase& loadCase) {
  Json item = {{"name", loadCase.name},
               {"kind", std::string(Word(CaseKindWords, static_cast<int>(loadCase.kind)))}};
  PutNumber(item, "selfWeight", loadCase.selfWeightFactor);
  if (!loadCase.nodalLoads.empty()) {
    Json& list = item["nodalLoads"] = Json::array();
    for (const NodalLoad& load : loadCase.nodalLoads) {
      Json entry = {{"node", load.node}};
      PutNumber(entry, "fx", load.fx);
      PutNumber(entry, "fy", load.fy);
      PutNumber(entry, "m", load.moment);
      list.push_back(std::move(entry));
    }
  }
  if (!loadCase.memberLoads.empty()) {
    Json& list = item["memberLoads"] = Json::array();
    for (const MemberLoad& load : loadCase.memberLoads) list.push_back(MemberLoadJson(model, load));
  }
  if (!loadCase.temperatureLoads.empty()) {
    Json& list = item["temperatureLoads"] = Json::array();
    for (const TemperatureLoad& load : loadCase.temperatureLoads) {
      Json entry = {{"member", load.member}};
      PutNumber(entry, "uniform", load.uniform);
      PutNumber(entry, "gradient", load.gradient);
      list.push_back(std::move(entry));
    }
  }
  if (!loadCase.settlements.empty()) {
    // One entry per run of one node's freedoms in the order u, v, r, as the
    // reader gives them back.
    Json& list = item["settlements"] = Json::array();
    int lastFreedom = 3;
    for (const Settlement& settlement : loadCase.settlements) {
      if (list.empty() || list.back()["node"] != settlement.node || settlement.freedom <= lastFreedom) {
        list.push_back({{"node", settlement.node}});
      }
      list.back()[std::string(Word(FreedomKeys, settlement.freedom))] = settlement.value;
      lastFreedom = settlement.freedom;
    }
  }
  return item;
}

std::string HexOf(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

Json DocumentOf(const FrameModel& model) {
  Json document = {{"format", "planeframe-model"}, {"version", 1}};
  if (!model.title.empty()) document["title"] = model.title;
  document["units"] = {{"force", std::string(Word(ForceUnitWords, static_cast<int>(model.units.force)))},
                       {"length", std::string(Word(LengthUnitWords, static_cast<int>(model.units.length)))}};
  Json& materials = document["materials"] = Json::array();
  for (const FrameMaterial& material : model.materials) {
    Json item = {{"name", material.name}, {"E", material.modulus}};
    PutNumber(item, "alpha", material.expansion);
    PutNumber(item, "unitWeight", material.unitWeight);
    materials.push_back(std::move(item));
  }
  Json& sections = document["sections"] = Json::array();
  for (const FrameSection& section : model.sections) {
    Json item = {{"name", section.name}, {"A", section.area}, {"I", section.inertia}};
    PutNumber(item, "depth", section.depth);
    sections.push_back(std::move(item));
  }
  Json& nodes = document["nodes"] = Json::array();
  for (const FrameNode& node : model.nodes) nodes.push_back(NodeJson(node));
  Json& members = document["members"] = Json::array();
  for (const FrameMember& member : model.members) members.push_back(MemberJson(model, member));
  Json& cases = document["loadCases"] = Json::array();
  for (const LoadCase& loadCase : model.loadCases) cases.push_back(LoadCaseJson(model, loadCase));
  if (!model.combinations.empty()) {
    Json& list = document["combinations"] = Json::array();
    for (const Combination& combination : model.combinations) {
      Json factors = Json::object();
      for (const CombinationTerm& term : combination.terms) {
        factors[model.loadCases[static_cast<std::size_t>(term.loadCase)].name] = term.factor;
      }
      list.push_back({{"name", combination.name}, {"factors", std::move(factors)}});
    }
  }
  if (!model.envelopes.empty()) {
    Json& list = document["envelopes"] = Json::array();
    for (const Envelope& envelope : model.envelopes) {
      Json names = Json::array();
      for (int c : envelope.combinations) names.push_back(model.combinations[static_cast<std::size_t>(c)].name);
      list.push_back({{"name", envelope.name}, {"combinations", std::move(names)}});
    }
  }
  if (model.legacy.present) {
    document["legacy"] = {{"nodalLoadTitle", HexOf(model.legacy.nodalLoadTitle)},
                          {"memberLoadTitle", HexOf(model.legacy.memberLoadTitle)}};
  }
  return document;
}

// Whether a value is laid out over several lines: a list of objects or
// lists, or an object holding one. Everything else fits on one line.
bool SpreadsOverLines(const Json& value) {
  if (value.is_array()) {
    return std::any_of(value.begin(), value.end(), [](const Json& e) { return e.is_structured(); });
  }
  if (value.is_object()) {
    return std::any_of(value.begin(), value.end(), [](const Json& e) { return SpreadsOverLines(e); });
  }
  return false;
}

std::string ScalarText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

void WriteOneLine(const Json& value, std::string& out) {
  if (value.is_array()) {
    out += '[';
    for (std::size_t k = 0; k < value.size(); ++k) {
      if (k > 0) out += ", ";
      WriteOneLine(value[k], out);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& item : value.items()) {
      if (!first) out += ", ";
      first = false;
      out += Quoted(item.key());
      out += ": ";
      WriteOneLine(item.value(), out);
    }
    out += '}';
  } else {
    out += ScalarText(value);
  }
}

void WriteValue(const Json& value, int indent, std::string& out) {
  if (!SpreadsOverLines(value)) {
    WriteOneLine(value, out);
    return;
  }
  const bool array = value.is_array();
  out += array ? "[\n" : "{\n";
  std::size_t k = 0;
  for (const auto& item : value.items()) {
    out.append(static_cast<std::size_t>(indent + 2), ' ');
    if (!array) {
      out += Quoted(item.key());
      out += ": ";
    }
    WriteValue(item.value(), indent + 2, out);
    out += ++k < value.size() ? ",\n" : "\n";
  }
  out.append(static_cast<std::size_t>(indent), ' ');
  out += array ? ']' : '}';
}

}  // namespace

std::string ModelFileError::Message() const { return path.empty() ? what : path + ": " + what; }

bool ReadModelFile(std::string_view text, FrameModel& model, ModelFileError& error) {
  model = FrameModel{};
  ParseTracker tracker;
  Json document;
  try {
    document = Json::parse(
        text.begin(), text.end(),
        [&tracker](int, Json::parse_event_t event, Json& parsed) { return tracker.Handle(event, parsed); });
  } catch (const Json::out_of_range&) {
    error = tracker.fault() ? ModelFileError{tracker.fault()->path, tracker.fault()->what}
                            : ModelFileError{tracker.PendingPath(), "not a finite number"};
    return false;
  } catch (const Json::exception& e) {
    error = tracker.fault() ? ModelFileError{tracker.fault()->path, tracker.fault()->what}
                            : ModelFileError{"", SyntaxFault(e.what())};
    return false;
  }
  if (tracker.fault()) {
    error = {tracker.fault()->path, tracker.fault()->what};
    return false;
  }
  try {
    ModelReader reader{model, {}, {}, {}, {}};
    reader.Read(document);
  } catch (const Fault& fault) {
    model = FrameModel{};
    error = {fault.path, fault.what};
    return false;
  }
  return true;
}

std::string WriteModelFile(const FrameModel& model) {
  std::string out;
  WriteValue(DocumentOf(model), 0, out);
  out += '\n';
  return out;
}

}  // namespace planeframe
