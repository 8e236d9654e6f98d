// The workbench's core for the model file, beside workbench.cpp's legacy
// run: a model file's text read and solved with every case, combination
// and envelope, and everything the page shows of it made here (the refusal
// and its place, results.json, the model's report page, each figure of a
// case, combination or envelope); a regular frame generated; and the model
// file and input.dat converted into each other. The same routines as
// planeframe-report MODEL.json and --convert, so that the page's numbers
// and drawings are the native program's, byte for byte.
//
// Plain C functions over one state kept between them, in workbench.cpp's
// manner: a call fills the parts, each read as (pointer, size) until the
// next call that fills it. Statuses are planeframe-report's: 0 done, 3 a
// text refused (the message names the place), 4 a model that input.dat
// cannot hold, 110 a mechanism; for input.dat, planeframe's own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "frame_analysis/analyse_frame.h"
#include "frame_analysis/frame_results.h"
#include "frame_model/frame_model.h"
#include "frame_model/regular_frame.h"
#include "model/model_store.h"
#include "model_file/legacy_conversion.h"
#include "model_file/model_file.h"
#include "planeframe_version.h"
#include "report/diagrams.h"
#include "report/frame_member_view.h"
#include "report/frame_model_figures.h"
#include "report/frame_report_page.h"
#include "report/frame_results_json.h"
#include "report/model_units.h"
#include "report/serviceability.h"
#include "report/svg_writer.h"
#include "run/run_in_memory.h"
#include "programs/workbench_answers.h"

namespace planeframe {
namespace {

constexpr std::uint32_t DoneStatus = 0;
constexpr std::uint32_t RefusedStatus = 3;
constexpr std::uint32_t CannotSayStatus = 4;
constexpr std::uint32_t MechanismStatus = 110;

// The parts, numbered as the page asks for them.
enum ModelPart : int {
  MessagePart,      // why not: a refusal with its place, a mechanism, the
                    // reasons input.dat cannot hold the model (one a line)
  SummaryPart,      // JSON: status, message, place, counts, names of the
                    // cases, combinations and envelopes, the mechanism's freedom
  ResultsJsonPart,  // results.json (made when asked for)
  ReportPagePart,   // report.html of the model (made when asked for)
  FigurePart,       // <svg> of the last WorkbenchModelFigure
  FigureStylePart,  // the model report's style of its figures (svg rules)
  TextPart,         // a generated or converted file: a model file or input.dat
  StructureViewPart,  // JSON: where the model's axes lie on the structure's
                      // figure (scale, originX, originY), for the page's drawing
  FigureAxesPart,     // JSON: each member's axis on the last figure, as the
                      // page's pointer finds it (its diagrams are drawn by
                      // layers, without a group for each member)
  ModelPartCount
};

struct ModelWorkbenchState {
  std::string parts[ModelPartCount];
  bool made[ModelPartCount] = {};  // the parts made on request
  bool read = false;    // a model in model (status 0 or 110)
  bool solved = false;  // and its results (status 0)
  FrameModel model;
  FrameResults results;
  Language language = Language::English;
  std::optional<ForceUnit> units;  // none: the model's own
  bool numbers = false;            // node and member numbers on every figure
};

ModelWorkbenchState State;

ModelDisplayUnits DisplayUnits() { return DisplayUnitsOf(State.model.units, State.units); }

ModelFigureOptions FigureOptions() { return {State.language, DisplayUnits(), State.numbers}; }

// Made on first request: results.json, the report page and the figure
// style; the other parts are filled by the calls.
bool MadeOnRequest(int part) {
  return part == ResultsJsonPart || part == ReportPagePart || part == FigureStylePart ||
         part == StructureViewPart;
}

void MakePart(int part) {
  if (!MadeOnRequest(part) || State.made[part]) return;
  State.made[part] = true;
  std::string& out = State.parts[part];
  out.clear();
  switch (part) {
    case ResultsJsonPart:
      if (State.solved) out = FrameResultsJson(State.model, State.results, PLANEFRAME_VERSION, DisplayUnits());
      return;
    case ReportPagePart:
      if (State.read) {
        FrameReportPageInput page{&State.model, &State.results, "", "", "", PLANEFRAME_VERSION,
                                  State.language, DisplayUnits()};
        out = RenderFrameReportPage(page);
      }
      return;
    case FigureStylePart:
      out = FrameReportFigureRules();
      return;
    case StructureViewPart: {
      // page x = originX + scale x, page y = originY - scale y (x, y in
      // the model's length unit); none without a model read.
      if (!State.read) return;
      const FigureView view = ModelStructureView(State.model);
      nlohmann::json json;
      json["scale"] = view.scale;
      json["originX"] = view.originX;
      json["originY"] = view.originY;
      out = json.dump();
      return;
    }
    default:
      return;
  }
}

// Forgets the last model and its parts (the figure style stays).
void Forget() {
  State.read = State.solved = false;
  State.model = FrameModel{};
  State.results = FrameResults{};
  for (int part = 0; part < ModelPartCount; ++part) {
    if (part != FigureStylePart) {
      State.parts[part].clear();
      State.made[part] = false;
    }
  }
}

void MakeSummary(std::uint32_t status, const std::string& place) {
  nlohmann::json summary;
  summary["status"] = status;
  summary["message"] = State.parts[MessagePart];
  summary["place"] = place;
  summary["read"] = State.read;
  summary["solved"] = State.solved;
  summary["nodeCount"] = State.model.nodes.size();
  summary["memberCount"] = State.model.members.size();
  nlohmann::json cases = nlohmann::json::array(), combinations = nlohmann::json::array(),
                 envelopes = nlohmann::json::array();
  for (const LoadCase& c : State.model.loadCases) cases.push_back(c.name);
  for (const Combination& c : State.model.combinations) combinations.push_back(c.name);
  for (const Envelope& e : State.model.envelopes) envelopes.push_back(e.name);
  summary["cases"] = cases;
  summary["combinations"] = combinations;
  summary["envelopes"] = envelopes;
  // 1-based, as the message names them: 1 u, 2 v, 3 rotation; 0 none.
  const FrameMechanism& mechanism = State.results.mechanism;
  summary["mechanismNode"] = mechanism.found ? mechanism.node : 0;
  summary["mechanismFreedom"] = mechanism.found ? mechanism.freedom + 1 : 0;
  summary["version"] = PLANEFRAME_VERSION;
  State.parts[SummaryPart] = summary.dump();
}

// Ends a call that filled the text part or refused: the summary of it.
std::uint32_t Ending(std::uint32_t status, const std::string& message, const std::string& place = "") {
  State.parts[MessagePart] = message;
  MakeSummary(status, place);
  return status;
}

// The generator's parameters from the page, as JSON:
//   {"bays": 3, "storeys": 2, "spans": [6, 6, 6], "heights": [4, 3.5],
//    "base": "fixed" | "pinned", "units": {"force": "kN", "length": "m"},
//    "column": {"name": "H-300", "A": 0.0119, "I": 2.04e-4, "E": 2.05e8},
//    "beam": {...}, "beamLoad": -10, "floorLoad": 20, "oneCase": false}
// ("units", "base", the loads and "oneCase" (both loads in one case) may
// be left out). Returns true, or false
// with the first wrong parameter's place and fault. The frame is held to
// MaxGeneratedNodes, which the page's memory holds with its results.
struct ParameterFault {
  std::string place;
  std::string what;
};

constexpr long long MaxGeneratedNodes = 100000;

bool ReadGeneratorParameters(std::string_view text, RegularFrameLayout& layout, ParameterFault& fault) {
  const nlohmann::json p = nlohmann::json::parse(text, nullptr, false);
  if (p.is_discarded() || !p.is_object()) {
    fault = {"", "expected a JSON object of the frame's parameters"};
    return false;
  }
  auto Number = [&](const nlohmann::json& object, const std::string& key, const std::string& place,
                    double& value, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
      if (required) fault = {place, "missing"};
      return !required;
    }
    if (!it->is_number()) {
      fault = {place, "expected a number"};
      return false;
    }
    value = it->get<double>();
    return true;
  };
  auto Count = [&](const char* key, int& value) {
    double number = 0.0;
    if (!Number(p, key, key, number, true)) return false;
    if (!(number >= 1.0 && number <= 100000.0) || number != static_cast<double>(static_cast<int>(number))) {
      fault = {key, "expected a whole number from 1 to 100000"};
      return false;
    }
    value = static_cast<int>(number);
    return true;
  };
  auto List = [&](const char* key, std::vector<double>& values) {
    const auto it = p.find(key);
    if (it == p.end() || !it->is_array()) {
      fault = {key, "expected an array of numbers"};
      return false;
    }
    for (const nlohmann::json& value : *it) {
      if (!value.is_number()) {
        fault = {std::string(key) + "[" + std::to_string(values.size()) + "]", "expected a number"};
        return false;
      }
      values.push_back(value.get<double>());
    }
    return true;
  };
  auto Section = [&](const char* key, RegularFrameSection& section) {
    const auto it = p.find(key);
    if (it == p.end() || !it->is_object()) {
      fault = {key, "expected an object: name, A, I, E"};
      return false;
    }
    const auto name = it->find("name");
    if (name == it->end() || !name->is_string()) {
      fault = {std::string(key) + ".name", "expected a text"};
      return false;
    }
    section.name = name->get<std::string>();
    const std::string at = std::string(key) + ".";
    return Number(*it, "A", at + "A", section.area, true) && Number(*it, "I", at + "I", section.inertia, true) &&
           Number(*it, "E", at + "E", section.modulus, true);
  };
  if (!Count("bays", layout.bays) || !Count("storeys", layout.storeys) || !List("spans", layout.spans) ||
      !List("heights", layout.heights) || !Section("column", layout.column) || !Section("beam", layout.beam) ||
      !Number(p, "beamLoad", "beamLoad", layout.beamLoad, false) ||
      !Number(p, "floorLoad", "floorLoad", layout.floorLoad, false)) {
    return false;
  }
  if (const auto oneCase = p.find("oneCase"); oneCase != p.end()) {
    if (!oneCase->is_boolean()) {
      fault = {"oneCase", "expected true or false"};
      return false;
    }
    layout.oneCase = oneCase->get<bool>();
  }
  if (static_cast<long long>(layout.bays + 1) * (layout.storeys + 1) > MaxGeneratedNodes) {
    fault = {"", "a frame of at most " + std::to_string(MaxGeneratedNodes) + " nodes: (bays + 1) x (storeys + 1)"};
    return false;
  }
  if (const auto base = p.find("base"); base != p.end()) {
    if (*base == "fixed") layout.base = RegularFrameBase::Fixed;
    else if (*base == "pinned") layout.base = RegularFrameBase::Pinned;
    else {
      fault = {"base", "expected \"fixed\" or \"pinned\""};
      return false;
    }
  }
  if (const auto units = p.find("units"); units != p.end()) {
    bool known = units->is_object();
    if (known && units->contains("force")) {
      known = false;
      for (FrameForceUnit unit : {FrameForceUnit::TonneForce, FrameForceUnit::Kilonewton, FrameForceUnit::Newton}) {
        if ((*units)["force"] == ForceUnitName(unit)) layout.units.force = unit, known = true;
      }
    }
    if (known && units->contains("length")) {
      known = false;
      for (FrameLengthUnit unit : {FrameLengthUnit::Metre, FrameLengthUnit::Millimetre}) {
        if ((*units)["length"] == LengthUnitName(unit)) layout.units.length = unit, known = true;
      }
    }
    if (!known) {
      fault = {"units", "expected {\"force\": \"tf\", \"kN\" or \"N\", \"length\": \"m\" or \"mm\"}"};
      return false;
    }
  }
  return true;
}

// The figures as the page names them.
enum FigureKind : int { StructureFigure, LoadsFigure, DeformedFigure, MomentFigure, ShearFigure,
                        AxialFigure, ReactionsFigure };
enum FigureOf : int { OfCase, OfCombination, OfEnvelope };

// The figure asked for, or nullopt when the model has no such figure.
std::optional<Figure> DescribeFigure(int kind, int of, int index) {
  const FrameModel& model = State.model;
  const FrameResults& results = State.results;
  const ModelFigureOptions options = FigureOptions();
  auto Within = [index](std::size_t count) { return index >= 0 && index < static_cast<int>(count); };
  if (!State.read) return std::nullopt;
  if (kind == StructureFigure) return DescribeModelStructure(model, MechanismMark(results.mechanism), options);
  if (kind == LoadsFigure) {
    if (of != OfCase || !Within(model.loadCases.size())) return std::nullopt;
    return DescribeCaseLoads(model, index, options);
  }
  if (!State.solved) return std::nullopt;
  const DiagramId diagrams[] = {DiagramId::Deformed, DiagramId::Moment, DiagramId::Shear, DiagramId::Axial};
  if (of == OfEnvelope) {
    if (kind < MomentFigure || kind > AxialFigure || !Within(results.envelopes.size())) return std::nullopt;
    return DescribeEnvelopeDiagram(model, results.envelopes[index], diagrams[kind - DeformedFigure], options);
  }
  if (of != OfCase && of != OfCombination) return std::nullopt;
  const std::vector<FrameResult>& list = of == OfCase ? results.cases : results.combinations;
  if (!Within(list.size())) return std::nullopt;
  if (kind == ReactionsFigure) return DescribeResultReactions(model, list[index], options);
  if (kind < DeformedFigure || kind > AxialFigure) return std::nullopt;
  return DescribeResultDiagram(model, list[index], diagrams[kind - DeformedFigure], options);
}

}  // namespace
}  // namespace planeframe

using planeframe::State;

extern "C" {

// Reads a model file's text and solves it with every case, combination and
// envelope. Returns 0 (solved: every part can be made), 3 (refused: the
// message "place: what", the place also in the summary), or 110 (a
// mechanism: the message names its node and freedom; the report page and
// the structure with the freedom marked can be made, no results).
std::uint32_t WorkbenchModelRun(const char* text, int size) {
  using namespace planeframe;
  Forget();
  ModelFileError error;
  if (!ReadModelFile(std::string_view(text, static_cast<std::size_t>(size)), State.model, error)) {
    State.model = FrameModel{};
    return Ending(RefusedStatus, error.Message(), error.path);
  }
  State.read = true;
  State.results = AnalyseFrame(State.model);
  if (State.results.mechanism.found) return Ending(MechanismStatus, State.results.mechanism.message);
  State.solved = true;
  return Ending(DoneStatus, "");
}

// The language (0 English, 1 Japanese) and the force unit (0 the model's
// own, 1 tf, 2 kN) of the figures, the report page and results.json made
// from now on; those already made are made again.
void WorkbenchModelSetOptions(int japanese, int units) {
  using namespace planeframe;
  State.language = japanese ? Language::Japanese : Language::English;
  State.units = units == 1   ? std::optional<ForceUnit>(ForceUnit::TonneForce)
                : units == 2 ? std::optional<ForceUnit>(ForceUnit::Kilonewton)
                             : std::nullopt;
  State.made[ResultsJsonPart] = State.made[ReportPagePart] = false;
}

// The factor from a model file's force unit (0 tf, 1 kN, 2 N) to the one the
// page shows (set by WorkbenchModelSetOptions; 1 while it shows the model's
// own): the tables show a file's force times it, and store a force typed in
// the page's unit divided by it. An unknown unit: 1.
double WorkbenchModelForceFactor(int fileForce) {
  using namespace planeframe;
  if (fileForce < 0 || fileForce > 2) return 1.0;
  FrameUnits units;
  units.force = fileForce == 0   ? FrameForceUnit::TonneForce
                : fileForce == 1 ? FrameForceUnit::Kilonewton
                                 : FrameForceUnit::Newton;
  return DisplayUnitsOf(units, State.units).forceFactor;
}

// A part (see ModelPart), made on first request; valid until the next call
// that fills it.
const char* WorkbenchModelPart(int part) {
  if (part < 0 || part >= planeframe::ModelPartCount) return "";
  planeframe::MakePart(part);
  return State.parts[part].data();
}

int WorkbenchModelPartSize(int part) {
  if (part < 0 || part >= planeframe::ModelPartCount) return 0;
  planeframe::MakePart(part);
  return static_cast<int>(State.parts[part].size());
}

// Draws one figure of the last model into the figure part: kind 0 the
// structure (of and index unused), 1 a case's loads, 2 the deformed shape,
// 3 M, 4 V, 5 N, 6 the reactions; of 0 a load case, 1 a combination, 2 an
// envelope (M, V and N only); index 0-based in its list. Returns 1 drawn,
// 0 when the model has no such figure (the part is then empty).
int WorkbenchModelFigure(int kind, int of, int index) {
  using namespace planeframe;
  const std::optional<Figure> figure = DescribeFigure(kind, of, index);
  State.parts[FigurePart] = figure ? WriteSvg(*figure) : std::string();
  // [x1, y1, x2, y2] of member m at index m - 1 on the figure's page, from
  // the end the figures read it from (WorkbenchModelSectionForces' t runs
  // from the first point to the second).
  nlohmann::json axes = nlohmann::json::array();
  if (figure) {
    for (std::size_t k = 0; k < figure->barriers.size() && k < State.model.members.size(); ++k) {
      const FrameMember& member = State.model.members[k];
      const double dx = State.model.nodes[static_cast<std::size_t>(member.j - 1)].x -
                        State.model.nodes[static_cast<std::size_t>(member.i - 1)].x;
      const double dy = State.model.nodes[static_cast<std::size_t>(member.j - 1)].y -
                        State.model.nodes[static_cast<std::size_t>(member.i - 1)].y;
      const bool drawnFromJ = dx < 0.0 || (dx == 0.0 && dy < 0.0);
      const LabelBarrier& axis = figure->barriers[k];
      const Point from = drawnFromJ ? axis.b : axis.a;
      const Point to = drawnFromJ ? axis.a : axis.b;
      axes.push_back({from.x, from.y, to.x, to.y});
    }
  }
  State.parts[FigureAxesPart] = axes.dump();
  return figure ? 1 : 0;
}

// A regular frame from the page's parameters (ReadGeneratorParameters) as a
// model file's text in the text part; 0, or 3 with the message naming the
// parameter. The last model stays.
std::uint32_t WorkbenchGenerateFrame(const char* parameters, int size) {
  using namespace planeframe;
  State.parts[TextPart].clear();
  RegularFrameLayout layout;
  ParameterFault fault;
  if (!ReadGeneratorParameters(std::string_view(parameters, static_cast<std::size_t>(size)), layout, fault)) {
    return Ending(RefusedStatus, fault.place.empty() ? fault.what : fault.place + ": " + fault.what, fault.place);
  }
  FrameModel model;
  std::string error;
  if (!RegularFrame(layout, model, error)) return Ending(RefusedStatus, error);
  State.parts[TextPart] = WriteModelFile(model);
  return Ending(DoneStatus, "");
}

// A model file's text as input.dat's bytes in the text part: 0; 3 when the
// model file is refused; 4 when the model says what input.dat cannot, every
// reason in the message, one a line ("members[3].releases.j: a hinge").
// The last model stays.
std::uint32_t WorkbenchModelToInputDat(const char* text, int size) {
  using namespace planeframe;
  State.parts[TextPart].clear();
  FrameModel model;
  ModelFileError error;
  if (!ReadModelFile(std::string_view(text, static_cast<std::size_t>(size)), model, error)) {
    return Ending(RefusedStatus, error.Message(), error.path);
  }
  LegacyInput input = LegacyInputOf(model);
  if (!input.reasons.empty()) {
    std::string reasons;
    for (const std::string& reason : input.reasons) reasons += reason + "\n";
    return Ending(CannotSayStatus, reasons);
  }
  State.parts[TextPart] = std::move(input.bytes);
  return Ending(DoneStatus, "");
}

// input.dat's bytes, read as planeframe reads them (silently), as a model
// file's text in the text part: 0, or planeframe's status with its message.
// The legacy run's model (workbench.cpp's, from which its figures are made)
// is kept as it was.
std::uint32_t WorkbenchInputDatToModel(const char* input, int size) {
  using namespace planeframe;
  State.parts[TextPart].clear();
  static ModelStore legacyRun;  // 0.8 MB: not on the stack
  legacyRun = Model;
  MemoryRunFiles files;
  files.input = std::string_view(input, static_cast<std::size_t>(size));
  const MemoryRunOutcome outcome = RunInMemory(files, ShowModelSteps);
  const std::string message(outcome.standardError);
  if (outcome.status == 0) State.parts[TextPart] = WriteModelFile(FrameModelFromLegacy(Model));
  Model = legacyRun;
  return Ending(outcome.status, message);
}

}  // extern "C"

// Reading the results of a model: the numbers on every figure, the forces
// at a point of a member, one member on its own, the storey drifts; for the
// case or combination chosen (of 0 a load case, 1 a combination, index
// 0-based, as WorkbenchModelFigure). The JSON answers have the shapes of
// workbench.cpp's for input.dat (workbench_answers.h) and are valid until
// the next of these calls or the next run.
namespace planeframe {
namespace {

std::string ModelReadingAnswer;
double ModelSectionForces[5];

// The solved case or combination asked for, or null.
const FrameResult* ChosenResult(int of, int index) {
  if (!State.solved || (of != OfCase && of != OfCombination)) return nullptr;
  const std::vector<FrameResult>& list = of == OfCase ? State.results.cases : State.results.combinations;
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

bool HasMember(int m) { return m >= 1 && m <= static_cast<int>(State.model.members.size()); }

double MetresPerLength() { return State.model.units.length == FrameLengthUnit::Millimetre ? 0.001 : 1.0; }

double MemberLength(int m) {
  const FrameMember& member = State.model.members[static_cast<std::size_t>(m - 1)];
  const FrameNode& a = State.model.nodes[static_cast<std::size_t>(member.i - 1)];
  const FrameNode& b = State.model.nodes[static_cast<std::size_t>(member.j - 1)];
  return std::hypot(b.x - a.x, b.y - a.y);
}

const char* Answer(std::string text) {
  ModelReadingAnswer = std::move(text);
  return ModelReadingAnswer.c_str();
}

}  // namespace
}  // namespace planeframe

extern "C" {

// Node and member numbers on every figure drawn from now on (1), or only on
// the structure (0, as the report has them).
void WorkbenchModelSetNumbers(int numbers) { State.numbers = numbers != 0; }

// N, V, M of member m at the fraction t (held to [0, 1]) of its length,
// from the exact diagram of the case or combination chosen, t counted as
// the figures draw the member's axis: from its left end, or its lower end
// when vertical (frame_model_figures.h). Five doubles N, V (in the force
// unit of WorkbenchModelSetOptions), M (that force unit times m, whatever
// the model's length unit), x from end i and L (m); at a point load's
// place the value just beyond it, and rounding noise beside the member's
// largest value 0 (the moment at a hinge). Null without such a member or
// result.
const double* WorkbenchModelSectionForces(int of, int index, int m, double t) {
  using namespace planeframe;
  const FrameResult* result = ChosenResult(of, index);
  if (!result || !HasMember(m)) return nullptr;
  if (!(t >= 0.0)) t = 0.0;
  if (t > 1.0) t = 1.0;
  const FrameMember& member = State.model.members[static_cast<std::size_t>(m - 1)];
  const double dx = State.model.nodes[static_cast<std::size_t>(member.j - 1)].x -
                    State.model.nodes[static_cast<std::size_t>(member.i - 1)].x;
  const double dy = State.model.nodes[static_cast<std::size_t>(member.j - 1)].y -
                    State.model.nodes[static_cast<std::size_t>(member.i - 1)].y;
  const bool drawnFromJ = dx < 0.0 || (dx == 0.0 && dy < 0.0);
  const double length = MemberLength(m);
  const double x = (drawnFromJ ? 1.0 - t : t) * length;
  const auto k = static_cast<std::size_t>(m - 1);
  const SectionValues f = SectionValuesAt(result->memberDiagrams[k], x);
  const MemberExtremeValues& e = result->memberExtremes[k];
  auto largest = [](const ValueExtreme& v) { return std::max(std::abs(v.max), std::abs(v.min)); };
  const double factor = DisplayUnits().forceFactor;
  ModelSectionForces[0] = factor * WithoutNoise(f.N, largest(e.N));
  ModelSectionForces[1] = factor * WithoutNoise(f.V, largest(e.V));
  ModelSectionForces[2] = factor * WithoutNoise(f.M, largest(e.M)) * MetresPerLength();
  ModelSectionForces[3] = MetresPerLength() * x;
  ModelSectionForces[4] = MetresPerLength() * length;
  return ModelSectionForces;
}

// Member m of the case or combination chosen on its own
// (DescribeFrameMember), or under an envelope (of 2: DescribeEnvelopeMember,
// its largest and smallest M, V and N), as WorkbenchMemberView answers;
// "null" without such a member or result.
const char* WorkbenchModelMemberView(int of, int index, int m) {
  using namespace planeframe;
  if (of == OfEnvelope && State.solved && HasMember(m) && index >= 0 &&
      index < static_cast<int>(State.results.envelopes.size())) {
    const EnvelopeResult& envelope = State.results.envelopes[static_cast<std::size_t>(index)];
    return Answer(MemberViewAnswer(DescribeEnvelopeMember(State.model, envelope, m, FigureOptions()), State.language));
  }
  const FrameResult* result = ChosenResult(of, index);
  if (!result || !HasMember(m)) return Answer("null");
  return Answer(MemberViewAnswer(DescribeFrameMember(State.model, *result, m, FigureOptions()), State.language));
}

// The storey drift angles of the case or combination chosen
// (FindStoreyDrifts on the model's nodes and displacements, levels in m),
// as WorkbenchStoreyDrifts answers; "null" without such a result.
const char* WorkbenchModelStoreyDrifts(int of, int index) {
  using namespace planeframe;
  const FrameResult* result = ChosenResult(of, index);
  if (!result) return Answer("null");
  const double metres = MetresPerLength();
  StoreyFrame frame;
  frame.x.assign(1, 0.0), frame.y.assign(1, 0.0), frame.u.assign(1, 0.0);
  for (std::size_t n = 0; n < State.model.nodes.size(); ++n) {
    frame.x.push_back(metres * State.model.nodes[n].x);
    frame.y.push_back(metres * State.model.nodes[n].y);
    frame.u.push_back(metres * result->displacements[n][0]);
  }
  for (const FrameMember& member : State.model.members) frame.members.push_back({member.i, member.j});
  return Answer(StoreyDriftsAnswer(FindStoreyDrifts(frame), State.language));
}

}  // extern "C"
