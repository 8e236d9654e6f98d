// The workbench's core: planeframe's own run on memory files, called from
// the page (planeframe-workbench.html) with the bytes of "input.dat", and
// everything the page shows made here: the console, "output.dat", the
// message of a refusal and the line it points at, the report's figures,
// results.json, report.html, the section forces at a point of a member,
// where the model lies on the structure's figure (for drawing on it) and a
// section's A and I from its shape.
// The page's script only moves these bytes and events; it computes and draws
// nothing of its own. Every call into the report library is in this file.
//
// The calls are plain C functions over one state kept between them: a run
// fills the parts, each part is read as (pointer, size) until the next run.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "frame_model/section_shapes.h"
#include "model/member_geometry.h"
#include "model/model_store.h"
#include "planeframe_version.h"
#include "programs/workbench_answers.h"
#include "report/diagrams.h"
#include "report/display_units.h"
#include "report/drawing_options.h"
#include "report/frame_figures.h"
#include "report/labels.h"
#include "report/member_curves.h"
#include "report/member_view.h"
#include "report/report_page.h"
#include "report/results_json.h"
#include "report/serviceability.h"
#include "report/text_format.h"
#include "report/svg_writer.h"
#include "report/title_text.h"
#include "run/run_in_memory.h"
#include "textio/units.h"

namespace planeframe {
namespace {

// The parts of a run, numbered as the page asks for them.
enum Part : int {
  ConsolePart,         // standard output: the echo and the prompt
  MessagePart,         // standard error: planeframe's message
  OutputFilePart,      // "output.dat" as the run left it
  SummaryPart,         // JSON: status, line, unstable freedom, titles, counts, nodes
  StructurePart,       // <svg>: structure, supports, loads (unstable freedom marked)
  DeformedPart,        // <svg>: deformed shape
  MomentPart,          // <svg>: bending moment
  ShearPart,           // <svg>: shear force
  AxialPart,           // <svg>: axial force
  ReactionsPart,       // <svg>: support reactions
  ResultsJsonPart,     // results.json (made when asked for)
  ReportPagePart,      // report.html (made when asked for)
  FigureStylePart,     // the report's style of its figures (svg rules)
  RefusalPart,         // the refusal of an unstable structure in the page's language, as the report words it
  UnitsPart,           // JSON: the names of the units shown and their factor from tf
  WordsPart,           // JSON: the report's words that the page shows too, in the page's language
  StructureViewPart,   // JSON: where the model's axes lie on the structure's figure (scale, originX, originY)
  MaterialsPart,       // JSON: the section calculator's materials, [{name, modulus (tf/m2)}]
  DiagramAxesPart,     // JSON: each member's axis on the last diagram made, [x1, y1, x2, y2] from end i to end j
  PartCount
};

struct WorkbenchState {
  std::string parts[PartCount];
  bool made[PartCount] = {};
  std::uint32_t status = 0;
  bool analysed = false;  // a solved model in Model (status 0)
  bool unstable = false;  // an unstable structure in Model (status 110)
  UnstableMark unstableMark;
  double sectionForces[5] = {};
  double sectionProperties[2] = {};
  DrawingOptions options;  // the page's language and units
};

WorkbenchState State;

constexpr std::uint32_t UnstableStatus = 110;
constexpr std::uint32_t EndOfFileStatus = 24;

// The line of "input.dat" that a refusal points at: the one its message
// names, else the record being read when it came (the one after the last
// record for an end of file), else none (0).
int RefusedLine(std::string_view message, std::uint32_t status) {
  const std::size_t at = message.find("line ");
  if (at != std::string_view::npos) {
    int line = 0;
    std::size_t k = at + 5;
    while (k < message.size() && message[k] >= '0' && message[k] <= '9') {
      line = line * 10 + (message[k] - '0');
      ++k;
    }
    if (k < message.size() && message[k] == ':' && line > 0) return line;
  }
  const int fetched = RecordNumber(InputUnit);
  if ((status & 0xFFFF) == EndOfFileStatus) return fetched + 1;
  return fetched;
}

StoredTitle Title(const char (&title)[LoadTitleLength], std::int32_t read) {
  return DecodeStoredTitle(std::string_view(title, LoadTitleLength), static_cast<std::size_t>(read));
}

void MakeSummary(const MemoryRunOutcome& outcome) {
  const ModelStore& s = Model;
  const std::uint32_t code = outcome.status & 0xFFFF;
  nlohmann::json summary;
  summary["status"] = outcome.status;
  summary["code"] = code;
  summary["message"] = std::string(outcome.standardError);
  summary["line"] = outcome.status == 0 ? 0 : RefusedLine(outcome.standardError, outcome.status);
  summary["analysed"] = State.analysed;
  summary["unstable"] = State.unstable;
  summary["unstableNode"] = State.unstableMark.node;
  summary["unstableFreedom"] = State.unstableMark.freedom;
  summary["nodeCount"] = State.analysed || State.unstable ? s.NodeCount : 0;
  summary["memberCount"] = State.analysed || State.unstable ? s.MemberCount : 0;
  summary["doublePrecision"] = State.analysed && s.Solution.solvedInDoublePrecision;
  summary["singlePrecisionError"] = State.analysed ? s.Solution.singlePrecisionError : 0.0;
  summary["version"] = PLANEFRAME_VERSION;
  if (State.analysed || State.unstable) {
    // Where the nodes are, so that a node added on the page lands beside
    // them, never on one.
    nlohmann::json nodes = nlohmann::json::array();
    for (int n = 1; n <= s.NodeCount; ++n) nodes.push_back({s.NodeX(n), s.NodeY(n)});
    summary["nodes"] = std::move(nodes);
    summary["titles"] = {Title(s.NodalLoadTitle, s.NodalLoadTitleRead).text,
                         Title(s.MemberLoadTitle, s.MemberLoadTitleRead).text};
  }
  State.parts[SummaryPart] = summary.dump();
}

ReportPageInput PageInput() {
  const ModelStore& s = Model;
  ReportPageInput page;
  page.model = &s;
  page.titles[0] = Title(s.NodalLoadTitle, s.NodalLoadTitleRead);
  page.titles[1] = Title(s.MemberLoadTitle, s.MemberLoadTitleRead);
  page.outcome = s.Solution;
  page.options = State.options;
  page.inputFile = "input.dat";
  page.version = PLANEFRAME_VERSION;
  if (State.unstable) {
    page.unstable = State.unstableMark;
  }
  return page;
}

// A diagram as the page draws it: written by layers (a path for all the
// fills of one kind, one for the outlines...; the labels each on their
// own), which the browser parses and lays out several times faster than a
// group for each member, with each member's axis in DiagramAxesPart for the
// pointer. report.html draws its diagrams by members, as before.
void MakeDiagramPart(DiagramId id, std::string& out) {
  if (!State.analysed) return;
  Figure figure = DescribeDiagram(Model, id, State.options);
  figure.layered = true;
  out = WriteSvg(figure);
  nlohmann::json axes = nlohmann::json::array();
  for (const LabelBarrier& axis : figure.memberAxes) axes.push_back({axis.a.x, axis.a.y, axis.b.x, axis.b.y});
  State.parts[DiagramAxesPart] = axes.dump();
  State.made[DiagramAxesPart] = true;
}

void MakePart(int part) {
  if (State.made[part]) return;
  State.made[part] = true;
  std::string& out = State.parts[part];
  out.clear();
  const ModelStore& s = Model;
  switch (part) {
    case StructurePart: {
      if (!State.analysed && !State.unstable) return;
      out = WriteSvg(DescribeStructure(s, State.unstableMark, State.options));
      return;
    }
    case DeformedPart: MakeDiagramPart(DiagramId::Deformed, out); return;
    case MomentPart: MakeDiagramPart(DiagramId::Moment, out); return;
    case ShearPart: MakeDiagramPart(DiagramId::Shear, out); return;
    case AxialPart: MakeDiagramPart(DiagramId::Axial, out); return;
    case ReactionsPart:
      if (State.analysed) out = WriteSvg(DescribeReactions(s, State.options));
      return;
    case ResultsJsonPart:
      if (State.analysed) {
        out = ResultsJson(s, s.Solution, Title(s.NodalLoadTitle, s.NodalLoadTitleRead).text,
                          Title(s.MemberLoadTitle, s.MemberLoadTitleRead).text, PLANEFRAME_VERSION,
                          State.options.units);
      }
      return;
    case ReportPagePart:
      if (State.analysed || State.unstable) out = RenderReportPage(PageInput());
      return;
    case FigureStylePart:
      out = ReportFigureRules();
      return;
    case UnitsPart: {
      const ForceUnit unit = State.options.units;
      nlohmann::json units;
      units["factor"] = ForceFactor(unit);
      units["force"] = ForceName(unit);
      units["moment"] = MomentName(unit);
      units["lineLoad"] = LineLoadName(unit);
      units["stress"] = StressName(unit);
      out = units.dump();
      return;
    }
    case WordsPart: {
      // Keyed by the page's names for them.
      const Language language = State.options.language;
      nlohmann::json words;
      words["nodes"] = Label(LabelId::NodesHeading, language);
      words["members"] = Label(LabelId::MembersHeading, language);
      words["displacements"] = Label(LabelId::DisplacementsTable, language);
      words["reactionTable"] = Label(LabelId::ReactionsTable, language);
      words["forces"] = Label(LabelId::MemberForcesTable, language);
      words["extremes"] = Label(LabelId::ExtremesHeading, language);
      out = words.dump();
      return;
    }
    case RefusalPart:
      if (State.unstable) out = UnstableMessage(State.unstableMark, State.options.language);
      return;
    case StructureViewPart: {
      // The page's drawing on the figure: page x = originX + scale x,
      // page y = originY - scale y (x, y in m).
      if (!State.analysed && !State.unstable) return;
      const FigureView view = StructureView(s);
      nlohmann::json json;
      json["scale"] = view.scale;
      json["originX"] = view.originX;
      json["originY"] = view.originY;
      out = json.dump();
      return;
    }
    case MaterialsPart: {
      nlohmann::json materials = nlohmann::json::array();
      for (const MaterialPreset& preset : MaterialPresets()) {
        materials.push_back({{"name", preset.name}, {"modulus", preset.modulus}});
      }
      out = materials.dump();
      return;
    }
    default:
      return;
  }
}

}  // namespace
}  // namespace planeframe

using planeframe::State;

extern "C" {

// Runs planeframe on these bytes of "input.dat" (no "output.dat" before,
// one empty line at the prompt) and keeps what the page shows; returns the
// exit status.
std::uint32_t WorkbenchRun(const char* input, int size) {
  using namespace planeframe;
  const MemoryRunOutcome outcome = RunInMemory(
      {std::string_view(input, static_cast<std::size_t>(size)), std::nullopt, "\n"}, PlaneframeSteps);
  for (bool& made : State.made) made = false;
  State.status = outcome.status;
  const std::uint32_t code = outcome.status & 0xFFFF;
  State.analysed = outcome.status == 0;
  State.unstable = code == UnstableStatus && Model.Solution.failedPosition != 0;
  State.unstableMark = State.unstable ? UnstableMarkOf(Model) : UnstableMark{};
  State.parts[ConsolePart].assign(outcome.console);
  State.parts[MessagePart].assign(outcome.standardError);
  State.parts[OutputFilePart] = outcome.resultsFile ? *outcome.resultsFile : std::string();
  State.made[ConsolePart] = State.made[MessagePart] = State.made[OutputFilePart] = true;
  MakeSummary(outcome);
  State.made[SummaryPart] = true;
  return outcome.status;
}

// The language (0 English, 1 Japanese), the force unit (0 tf, 1 kN) and
// the values labelled on the figures (0 the governing ones, 1 every one) of
// the figures, report.html and results.json made from now on; the parts
// already made are made again.
void WorkbenchSetOptions(int japanese, int kilonewtons, int everyLabel) {
  using namespace planeframe;
  State.options.language = japanese ? Language::Japanese : Language::English;
  State.options.units = kilonewtons ? ForceUnit::Kilonewton : ForceUnit::TonneForce;
  State.options.labels = everyLabel ? LabelChoice::Every : LabelChoice::Selective;
  for (int part = StructurePart; part < PartCount; ++part) State.made[part] = false;
}

// A part of the last run (see Part), made on first request; valid until the
// next run.
const char* WorkbenchPart(int part) {
  if (part < 0 || part >= planeframe::PartCount) return "";
  planeframe::MakePart(part);
  return State.parts[part].data();
}

int WorkbenchPartSize(int part) {
  if (part < 0 || part >= planeframe::PartCount) return 0;
  planeframe::MakePart(part);
  return static_cast<int>(State.parts[part].size());
}

// The section forces of member m of the last analysed model at the fraction
// t (0 end i, 1 end j) of its length: five doubles N, V, M (in the units of
// WorkbenchSetOptions: tf and tf m, or kN and kN m), x (m from end i) and L
// (m); null when there is no such member or no analysis.
const double* WorkbenchSectionForces(int m, double t) {
  using namespace planeframe;
  if (!State.analysed || m < 1 || m > Model.MemberCount) return nullptr;
  if (!(t >= 0.0)) t = 0.0;
  if (t > 1.0) t = 1.0;
  const double length = MeasureMember(Model, m).length;
  const double x = t * length;
  const SectionForces f = SectionForcesAt(Model, m, x);
  const double factor = ForceFactor(State.options.units);
  State.sectionForces[0] = f.N * factor;
  State.sectionForces[1] = f.V * factor;
  State.sectionForces[2] = f.M * factor;
  State.sectionForces[3] = x;
  State.sectionForces[4] = length;
  return State.sectionForces;
}

// The section calculator: the area and second moment of area of a shape
// from its dimensions, in their unit (and its square and fourth power):
// shape 0 a solid rectangle (a its width, b its depth), 1 an H section (a
// its depth, b its flange width, c its web thickness, d its flange
// thickness; see section_shapes.h). Two doubles A and I; null when the
// dimensions make no such section.
const double* WorkbenchSectionProperties(int shape, double a, double b, double c, double d) {
  using namespace planeframe;
  const std::optional<SectionShapeProperties> section =
      shape == 0 ? RectangleSection(a, b) : shape == 1 ? HSection(a, b, c, d) : std::nullopt;
  if (!section) return nullptr;
  State.sectionProperties[0] = section->area;
  State.sectionProperties[1] = section->inertia;
  return State.sectionProperties;
}

}  // extern "C"

// Reading the results: the numbers on every figure, one member on its own,
// the storey drifts. Each answer is a JSON text (NUL-terminated, UTF-8)
// valid until the next of these calls or the next run.
namespace planeframe {
namespace {

std::string ReadingAnswer;

}  // namespace
}  // namespace planeframe

extern "C" {

// Node and member numbers on every figure made from now on (1) or only on
// the structure (0, as the report has them); the parts already made are
// made again.
void WorkbenchSetNumbers(int numbers) {
  using namespace planeframe;
  State.options.numbers = numbers != 0;
  for (int part = StructurePart; part < PartCount; ++part) State.made[part] = false;
}

// Member m of the last analysed model on its own (DescribeMember, in the
// language and units of WorkbenchSetOptions): {"member", "nodes": [i, j],
// "length", "title", "note", "columns": the table's headings, "quantities":
// [{"id": "M"|"V"|"N"|"D", "name", "atI", "atJ", "max", "xMax", "min",
// "xMin", "texts": the six values as written, "svg"}]}; "null" when there
// is no such member or no analysis.
const char* WorkbenchMemberView(int m) {
  using namespace planeframe;
  if (!State.analysed || m < 1 || m > Model.MemberCount) {
    ReadingAnswer = "null";
    return ReadingAnswer.c_str();
  }
  ReadingAnswer = MemberViewAnswer(DescribeMember(Model, m, State.options), State.options.language);
  return ReadingAnswer.c_str();
}

// The storey drift angles of the last analysed model (FindStoreyDrifts), as
// the report's summary tables them: {"heading", "note", "columns",
// "storeys": [{"bottom", "top", "levels", "angle" (rad), "angleText",
// "member"}]}, the storeys from the lowest; "null" without an analysis.
const char* WorkbenchStoreyDrifts() {
  using namespace planeframe;
  if (!State.analysed) {
    ReadingAnswer = "null";
    return ReadingAnswer.c_str();
  }
  ReadingAnswer = StoreyDriftsAnswer(FindStoreyDrifts(Model), State.options.language);
  return ReadingAnswer.c_str();
}

}  // extern "C"

namespace planeframe {

std::string MemberViewAnswer(const MemberView& view, Language language) {
  nlohmann::json answer;
  answer["member"] = view.member;
  answer["nodes"] = {view.nodeI, view.nodeJ};
  answer["length"] = view.length;
  answer["title"] = view.title;
  answer["note"] = Label(view.note, language);
  const std::string at(Label(LabelId::ColumnAtX, language));
  answer["columns"] = {"", Fill(Label(LabelId::MemberViewEndI, language), {std::to_string(view.nodeI)}),
                       Fill(Label(LabelId::MemberViewEndJ, language), {std::to_string(view.nodeJ)}),
                       Label(LabelId::ColumnMax, language), at + " (m)", Label(LabelId::ColumnMin, language),
                       at + " (m)"};
  static constexpr const char* Ids[] = {"M", "V", "N", "D", "Mmin", "Vmin", "Nmin"};
  nlohmann::json quantities = nlohmann::json::array();
  for (const MemberQuantity& q : view.quantities) {
    quantities.push_back({{"id", Ids[static_cast<int>(q.id)]},
                          {"name", q.name},
                          {"atI", q.atI},
                          {"atJ", q.atJ},
                          {"max", q.extreme.max},
                          {"xMax", q.extreme.xMax},
                          {"min", q.extreme.min},
                          {"xMin", q.extreme.xMin},
                          {"texts", q.texts},
                          {"svg", WriteSvg(q.figure)}});
  }
  answer["quantities"] = std::move(quantities);
  return answer.dump();
}

std::string StoreyDriftsAnswer(const std::vector<StoreyDrift>& drifts, Language language) {
  nlohmann::json answer;
  answer["heading"] = Label(LabelId::DriftHeading, language);
  answer["note"] = Label(LabelId::DriftNote, language);
  answer["columns"] = {Label(LabelId::ColumnStorey, language), Label(LabelId::ColumnLevels, language),
                       Label(LabelId::ColumnDrift, language), Label(LabelId::ColumnColumn, language)};
  nlohmann::json storeys = nlohmann::json::array();
  for (const StoreyDrift& d : drifts) {
    storeys.push_back({{"bottom", d.bottom},
                       {"top", d.top},
                       {"levels", ShortNumber(d.bottom, 6) + " – " + ShortNumber(d.top, 6)},
                       {"angle", d.angle},
                       {"angleText", DriftAngleText(d.angle)},
                       {"member", d.member}});
  }
  answer["storeys"] = std::move(storeys);
  return answer.dump();
}

}  // namespace planeframe
