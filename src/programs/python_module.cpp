// The Python module's core (planeframe._planeframe): a thin layer over the
// same run and model API as the other front ends. The package's Python
// files (python/planeframe) give it its Python shape; nothing of the
// analysis is written again there.
//
//   run_input_dat        the legacy program on memory files (RunInMemory
//                        with the console program's steps), serialised by
//                        one lock since its state is global, without the GIL
//   model_from_input_dat an input.dat read by the legacy reading and
//                        converted to a frame model's file text
//   CompiledModel        a model file's text read by ReadModelFile: written
//                        back, converted to input.dat, analysed (without the
//                        GIL; models share no state)
//   Results              the FrameResults of one analysis, whose tables are
//                        NumPy views of its own vectors, with the section
//                        forces along a member evaluated by SectionValuesAt
//   figure_svg           the report's own figures of a model and its
//                        results, each a self-contained SVG (the report's
//                        style inside it, scoped to planeframe's figures)
//
// Refusals become the package's exceptions (planeframe.ModelError and
// planeframe.MechanismError), carrying the core's message.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "frame_analysis/analyse_frame.h"
#include "frame_analysis/frame_results.h"
#include "frame_model/frame_model.h"
#include "model/model_store.h"
#include "model_file/legacy_conversion.h"
#include "model_file/model_file.h"
#include "planeframe_version.h"
#include "report/diagrams.h"
#include "report/frame_model_figures.h"
#include "report/frame_report_page.h"
#include "report/model_units.h"
#include "report/svg_writer.h"
#include "run/run_in_memory.h"
#include "textio/platform_memory.h"

namespace py = pybind11;

namespace planeframe {
namespace {

// The legacy run's state (the model store, the units, the memory files) is
// the process's: one run at a time.
std::mutex LegacyRunLock;

[[noreturn]] void RaiseModelError(const std::string& message, const std::string& path,
                                  const std::string& what) {
  py::object errorType = py::module_::import("planeframe._errors").attr("ModelError");
  py::object error = errorType(message, py::arg("path") = path, py::arg("what") = what);
  PyErr_SetObject(errorType.ptr(), error.ptr());
  throw py::error_already_set();
}

[[noreturn]] void RaiseMechanismError(const FrameMechanism& mechanism) {
  py::object errorType = py::module_::import("planeframe._errors").attr("MechanismError");
  py::object error = errorType(mechanism.message, py::arg("node") = mechanism.node,
                               py::arg("freedom") = mechanism.freedom);
  PyErr_SetObject(errorType.ptr(), error.ptr());
  throw py::error_already_set();
}

py::object BytesOrNone(const std::optional<std::string>& bytes) {
  if (!bytes) return py::none();
  return py::bytes(*bytes);
}

std::optional<std::string> OptionalBytes(const std::optional<py::bytes>& bytes) {
  if (!bytes) return std::nullopt;
  return std::string(*bytes);
}

// What one legacy run left, copied out of the memory files before the lock
// is let go.
struct LegacyRun {
  std::uint32_t status = 0;
  std::string standardError;
  std::string console;
  std::optional<std::string> output;
};

py::tuple RunInputDat(const std::optional<py::bytes>& inputBytes, const py::bytes& standardInputBytes,
                      const std::optional<py::bytes>& priorOutputBytes, const std::string& directory) {
  const std::optional<std::string> input = OptionalBytes(inputBytes);
  const std::optional<std::string> priorOutput = OptionalBytes(priorOutputBytes);
  const std::string standardInput = standardInputBytes;
  LegacyRun run;
  {
    py::gil_scoped_release released;
    const std::lock_guard<std::mutex> lock(LegacyRunLock);
    memory_platform::SetCurrentDirectory(directory);
    MemoryRunFiles files;
    if (input) files.input = *input;
    if (priorOutput) files.priorOutput = *priorOutput;
    files.standardInput = standardInput;
    const MemoryRunOutcome outcome = RunInMemory(files, PlaneframeSteps);
    run.status = outcome.status;
    run.standardError = outcome.standardError;
    run.console = outcome.console;
    if (outcome.resultsFile != nullptr) run.output = *outcome.resultsFile;
  }
  return py::make_tuple(run.status, py::bytes(run.standardError), py::bytes(run.console),
                        BytesOrNone(run.output));
}

// The legacy reading of input.dat (silent, without a results file or a
// prompt), its model converted to a frame model's file text.
std::string ModelFromInputDat(const py::bytes& inputBytes, const std::string& directory) {
  const std::string input = inputBytes;
  std::uint32_t status = 0;
  std::string message;
  std::string text;
  {
    py::gil_scoped_release released;
    const std::lock_guard<std::mutex> lock(LegacyRunLock);
    memory_platform::SetCurrentDirectory(directory);
    MemoryRunFiles files;
    files.input = input;
    const MemoryRunOutcome outcome = RunInMemory(files, ShowModelSteps);
    status = outcome.status;
    message = outcome.standardError;
    if (status == 0) text = WriteModelFile(FrameModelFromLegacy(Model));
  }
  if (status != 0) {
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    RaiseModelError(message, "", message);
  }
  return text;
}

// A model that ReadModelFile accepted, shared by the results made from it.
struct CompiledModel {
  std::shared_ptr<const FrameModel> model;
};

CompiledModel CompileModel(const std::string& text) {
  auto model = std::make_shared<FrameModel>();
  ModelFileError error;
  bool read = false;
  {
    py::gil_scoped_release released;
    read = ReadModelFile(text, *model, error);
  }
  if (!read) RaiseModelError(error.Message(), error.path, error.what);
  return {std::move(model)};
}

// Which list of results a table comes from.
enum class ResultKind { Case, Combination };

struct Results {
  std::shared_ptr<const FrameModel> model;
  FrameResults results;

  const FrameResult& Result(ResultKind kind, int index) const {
    const std::vector<FrameResult>& list =
        kind == ResultKind::Case ? results.cases : results.combinations;
    if (index < 0 || index >= static_cast<int>(list.size())) throw py::index_error("no such result");
    return list[static_cast<std::size_t>(index)];
  }

  const EnvelopeResult& Envelope(int index) const {
    if (index < 0 || index >= static_cast<int>(results.envelopes.size())) {
      throw py::index_error("no such envelope");
    }
    return results.envelopes[static_cast<std::size_t>(index)];
  }
};

// A read-only NumPy view of doubles held by the results, which it keeps
// alive (owner): rows rowBytes apart, each an array of innerShape doubles
// laid out contiguously.
py::array DoubleView(const double* data, std::size_t rows, std::vector<py::ssize_t> innerShape,
                     std::size_t rowBytes, py::handle owner) {
  std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(rows)};
  std::vector<py::ssize_t> strides{static_cast<py::ssize_t>(rowBytes)};
  py::ssize_t inner = 1;
  for (py::ssize_t n : innerShape) inner *= n;
  py::ssize_t stride = inner * static_cast<py::ssize_t>(sizeof(double));
  for (py::ssize_t n : innerShape) {
    stride /= n;
    shape.push_back(n);
    strides.push_back(stride);
  }
  py::array view(py::dtype::of<double>(), shape, strides, data, owner);
  view.attr("setflags")(py::arg("write") = false);
  return view;
}

// A read-only structured view (dtype given) of rows of the results.
py::array StructuredView(const void* data, std::vector<py::ssize_t> shape, const py::dtype& dtype,
                         py::handle owner) {
  py::array view(dtype, shape, data, owner);
  view.attr("setflags")(py::arg("write") = false);
  return view;
}

// The NumPy layouts of the envelope's plain structs, field by field.
py::dtype EnvelopeValueType() {
  py::list names, formats, offsets;
  names.append("max"), formats.append("f8"), offsets.append(offsetof(EnvelopeValue, max));
  names.append("max_combination"), formats.append("i4"),
      offsets.append(offsetof(EnvelopeValue, maxCombination));
  names.append("min"), formats.append("f8"), offsets.append(offsetof(EnvelopeValue, min));
  names.append("min_combination"), formats.append("i4"),
      offsets.append(offsetof(EnvelopeValue, minCombination));
  py::dict fields;
  fields["names"] = names;
  fields["formats"] = formats;
  fields["offsets"] = offsets;
  fields["itemsize"] = sizeof(EnvelopeValue);
  return py::dtype::from_args(fields);
}

py::dtype EnvelopeStationType() {
  const py::dtype value = EnvelopeValueType();
  py::list names, formats, offsets;
  names.append("x"), formats.append(py::dtype::of<double>()), offsets.append(offsetof(EnvelopeStation, x));
  names.append("N"), formats.append(value), offsets.append(offsetof(EnvelopeStation, N));
  names.append("V"), formats.append(value), offsets.append(offsetof(EnvelopeStation, V));
  names.append("M"), formats.append(value), offsets.append(offsetof(EnvelopeStation, M));
  py::dict fields;
  fields["names"] = names;
  fields["formats"] = formats;
  fields["offsets"] = offsets;
  fields["itemsize"] = sizeof(EnvelopeStation);
  return py::dtype::from_args(fields);
}

// The tables are viewed in place: their rows must be plain runs of doubles.
static_assert(sizeof(std::array<double, 3>) == 3 * sizeof(double));
static_assert(sizeof(MemberEndRow) == 6 * sizeof(double));
static_assert(sizeof(ValueExtreme) == 4 * sizeof(double));
static_assert(sizeof(MemberExtremeValues) == 3 * sizeof(ValueExtreme));
static_assert(sizeof(std::array<EnvelopeValue, 3>) == 3 * sizeof(EnvelopeValue));

// N, V and M at each x of a member (0 at end i to L at end j), as rows.
py::array_t<double> SectionValuesAlong(const Results& r, ResultKind kind, int index, int member,
                                       const py::array_t<double, py::array::c_style | py::array::forcecast>& xs) {
  const FrameResult& result = r.Result(kind, index);
  if (member < 1 || member > static_cast<int>(result.memberDiagrams.size())) {
    throw py::index_error("member " + std::to_string(member) + " is not a member of the model (1 to " +
                          std::to_string(result.memberDiagrams.size()) + ")");
  }
  const MemberDiagram& diagram = result.memberDiagrams[static_cast<std::size_t>(member - 1)];
  const double length = diagram.pieces.empty() ? 0.0 : diagram.pieces.back().x1;
  const py::ssize_t count = xs.size();
  py::array_t<double> values({count, static_cast<py::ssize_t>(3)});
  const double* x = xs.data();
  double* out = values.mutable_data();
  for (py::ssize_t k = 0; k < count; ++k) {
    if (!(x[k] >= 0.0 && x[k] <= length)) {
      throw py::value_error("x = " + py::repr(py::float_(x[k])).cast<std::string>() +
                            " is outside member " + std::to_string(member) + " (0 to " +
                            py::repr(py::float_(length)).cast<std::string>() + ")");
    }
    const SectionValues v = SectionValuesAt(diagram, x[k]);
    out[3 * k] = v.N;
    out[3 * k + 1] = v.V;
    out[3 * k + 2] = v.M;
  }
  return values;
}

// The report's style of its figures, the rules of the frame model page's
// style sheet that apply inside <svg>, each selector narrowed from "svg" to
// "svg.planeframe-figure", so that a figure shown inline in a notebook
// styles itself and nothing else on the page.
constexpr std::string_view FigureClass = "planeframe-figure";

// A figure as a document of its own: the class that the style is scoped
// to on its <svg>, and the style as its first child.
std::string SelfContainedSvg(std::string svg) {
  static const std::string style = FrameReportFigureRules(FigureClass);
  const std::size_t tagEnd = svg.find(">\n");
  if (tagEnd == std::string::npos) return svg;
  const std::size_t classAt = svg.substr(0, tagEnd).find(" class=\"");
  const std::string scoped = std::string(FigureClass);
  std::size_t insertAt = tagEnd + 2;
  if (classAt != std::string::npos) {
    svg.insert(classAt + 8, scoped + " ");
    insertAt += scoped.size() + 1;
  } else {
    svg.insert(tagEnd, " class=\"" + scoped + "\"");
    insertAt += scoped.size() + 9;
  }
  svg.insert(insertAt, "<style>\n" + style + "</style>\n");
  return svg;
}

// Which figure, of what: the structure, a load case's loads, or a result's
// deformed shape, M, V, N or reactions (a case, a combination or an
// envelope's M, V, N).
enum class FigureOf { Model, Case, Combination, Envelope };

struct FigureRequest {
  std::string what;      // "structure", "loads", "deformed", "M", "V", "N", "reactions"
  FigureOf of = FigureOf::Model;
  int index = 0;         // of the case, combination or envelope, 0-based
  std::string language;  // "en" or "ja"
  std::string units;     // "" (the model's), "tf" or "kN"
};

ModelFigureOptions OptionsOf(const FrameModel& model, const FigureRequest& request) {
  ModelFigureOptions options;
  if (request.language == "ja") {
    options.language = Language::Japanese;
  } else if (request.language != "en") {
    throw py::value_error("language " + request.language + ": expected \"en\" or \"ja\"");
  }
  std::optional<ForceUnit> shown;
  if (request.units == "tf") shown = ForceUnit::TonneForce;
  else if (request.units == "kN") shown = ForceUnit::Kilonewton;
  else if (!request.units.empty()) throw py::value_error("units " + request.units + ": expected \"tf\" or \"kN\"");
  options.units = DisplayUnitsOf(model.units, shown);
  return options;
}

std::optional<DiagramId> DiagramOf(const std::string& what) {
  if (what == "M") return DiagramId::Moment;
  if (what == "V") return DiagramId::Shear;
  if (what == "N") return DiagramId::Axial;
  if (what == "deformed") return DiagramId::Deformed;
  return std::nullopt;
}

// The figure of a model (structure, or a case's loads) when results is
// null, else of its results too.
std::string FigureSvg(const FrameModel& model, const FrameResults* results, const FigureRequest& request) {
  const ModelFigureOptions options = OptionsOf(model, request);
  const std::optional<DiagramId> diagram = DiagramOf(request.what);
  auto Index = [&](std::size_t count, const char* what) {
    if (request.index < 0 || request.index >= static_cast<int>(count)) {
      throw py::index_error(std::string("no such ") + what);
    }
    return static_cast<std::size_t>(request.index);
  };
  std::string svg;
  py::gil_scoped_release released;
  if (request.what == "structure") {
    UnstableMark mark;
    if (results != nullptr) mark = MechanismMark(results->mechanism);
    svg = WriteSvg(DescribeModelStructure(model, mark, options));
  } else if (request.what == "loads") {
    if (request.of != FigureOf::Case) throw py::value_error("the loads are a load case's: name the case");
    svg = WriteSvg(DescribeCaseLoads(model, static_cast<int>(Index(model.loadCases.size(), "load case")), options));
  } else if (results == nullptr || request.of == FigureOf::Model) {
    throw py::value_error("figure " + request.what + ": name a load case, combination or envelope");
  } else if (request.of == FigureOf::Envelope) {
    if (!diagram || *diagram == DiagramId::Deformed) {
      throw py::value_error("an envelope's figures are \"M\", \"V\" and \"N\"");
    }
    const EnvelopeResult& e = results->envelopes[Index(results->envelopes.size(), "envelope")];
    svg = WriteSvg(DescribeEnvelopeDiagram(model, e, *diagram, options));
  } else {
    const std::vector<FrameResult>& list =
        request.of == FigureOf::Case ? results->cases : results->combinations;
    const FrameResult& r = list[Index(list.size(), "result")];
    if (request.what == "reactions") {
      svg = WriteSvg(DescribeResultReactions(model, r, options));
    } else if (diagram) {
      svg = WriteSvg(DescribeResultDiagram(model, r, *diagram, options));
    } else {
      throw py::value_error("figure " + request.what +
                            ": expected \"structure\", \"loads\", \"deformed\", \"M\", \"V\", \"N\" or \"reactions\"");
    }
  }
  return SelfContainedSvg(std::move(svg));
}

}  // namespace
}  // namespace planeframe

PYBIND11_MODULE(_planeframe, m) {
  using namespace planeframe;
  m.doc() = "planeframe's C++ core: the legacy run, the model file and the frame analysis";
  m.attr("version") = PLANEFRAME_VERSION;

  m.def("run_input_dat", &RunInputDat, py::arg("input"), py::arg("standard_input"),
        py::arg("prior_output"), py::arg("directory"),
        "The console program on memory files: (condition, standard error, console, output.dat or None).");
  m.def("model_from_input_dat", &ModelFromInputDat, py::arg("input"), py::arg("directory"),
        "input.dat read as planeframe reads it, as a model file's text.");

  py::enum_<ResultKind>(m, "ResultKind")
      .value("Case", ResultKind::Case)
      .value("Combination", ResultKind::Combination);

  py::enum_<FigureOf>(m, "FigureOf")
      .value("Model", FigureOf::Model)
      .value("Case", FigureOf::Case)
      .value("Combination", FigureOf::Combination)
      .value("Envelope", FigureOf::Envelope);

  py::class_<CompiledModel>(m, "CompiledModel")
      .def("figure_svg",
           [](const CompiledModel& c, const std::string& what, FigureOf of, int index, const std::string& language,
              const std::string& units) {
             return FigureSvg(*c.model, nullptr, {what, of, index, language, units});
           })
      .def("to_json", [](const CompiledModel& c) { return WriteModelFile(*c.model); })
      .def("to_input_dat",
           [](const CompiledModel& c) {
             const LegacyInput legacy = LegacyInputOf(*c.model);
             if (!legacy.reasons.empty()) {
               std::string message = "the model says what input.dat cannot:";
               for (const std::string& reason : legacy.reasons) message += "\n  " + reason;
               RaiseModelError(message, "", message);
             }
             return py::bytes(legacy.bytes);
           })
      .def_property_readonly("node_count", [](const CompiledModel& c) { return c.model->nodes.size(); })
      .def_property_readonly("member_count",
                             [](const CompiledModel& c) { return c.model->members.size(); })
      .def_property_readonly("case_names",
                             [](const CompiledModel& c) {
                               std::vector<std::string> names;
                               for (const LoadCase& k : c.model->loadCases) names.push_back(k.name);
                               return names;
                             })
      .def_property_readonly("combination_names",
                             [](const CompiledModel& c) {
                               std::vector<std::string> names;
                               for (const Combination& k : c.model->combinations) names.push_back(k.name);
                               return names;
                             })
      .def_property_readonly("envelope_names",
                             [](const CompiledModel& c) {
                               std::vector<std::string> names;
                               for (const Envelope& k : c.model->envelopes) names.push_back(k.name);
                               return names;
                             })
      .def("analyse", [](const CompiledModel& c) {
        auto results = std::make_unique<Results>();
        results->model = c.model;
        {
          py::gil_scoped_release released;
          results->results = AnalyseFrame(*c.model);
        }
        if (results->results.mechanism.found) RaiseMechanismError(results->results.mechanism);
        return results;
      });
  m.def("compile_model", &CompileModel, py::arg("text"),
        "A model file's text read by the core's reader (ModelError when refused).");

  py::class_<Results>(m, "Results")
      .def("figure_svg",
           [](const Results& r, const std::string& what, FigureOf of, int index, const std::string& language,
              const std::string& units) {
             return FigureSvg(*r.model, &r.results, {what, of, index, language, units});
           })
      .def("displacements",
           [](py::object self, ResultKind kind, int index) {
             const FrameResult& r = self.cast<const Results&>().Result(kind, index);
             return DoubleView(reinterpret_cast<const double*>(r.displacements.data()), r.displacements.size(), {3},
                               sizeof(std::array<double, 3>), self);
           })
      .def("reactions",
           [](py::object self, ResultKind kind, int index) {
             const FrameResult& r = self.cast<const Results&>().Result(kind, index);
             return DoubleView(reinterpret_cast<const double*>(r.reactions.data()), r.reactions.size(), {3},
                               sizeof(std::array<double, 3>), self);
           })
      .def("member_end_forces",
           [](py::object self, ResultKind kind, int index) {
             const FrameResult& r = self.cast<const Results&>().Result(kind, index);
             return DoubleView(reinterpret_cast<const double*>(r.memberEndForces.data()), r.memberEndForces.size(), {6},
                               sizeof(MemberEndRow), self);
           })
      .def("member_extremes",
           [](py::object self, ResultKind kind, int index) {
             const FrameResult& r = self.cast<const Results&>().Result(kind, index);
             return DoubleView(reinterpret_cast<const double*>(r.memberExtremes.data()), r.memberExtremes.size(), {3, 4},
                               sizeof(MemberExtremeValues), self);
           })
      .def("equilibrium_residual",
           [](const Results& results, ResultKind kind, int index) {
             return results.Result(kind, index).equilibriumResidual;
           })
      .def("section_values", &SectionValuesAlong)
      .def("envelope_displacements",
           [](py::object self, int index) {
             const EnvelopeResult& e = self.cast<const Results&>().Envelope(index);
             return StructuredView(e.displacements.data(),
                                   {static_cast<py::ssize_t>(e.displacements.size()), 3},
                                   EnvelopeValueType(), self);
           })
      .def("envelope_reactions",
           [](py::object self, int index) {
             const EnvelopeResult& e = self.cast<const Results&>().Envelope(index);
             return StructuredView(e.reactions.data(), {static_cast<py::ssize_t>(e.reactions.size()), 3},
                                   EnvelopeValueType(), self);
           })
      .def("envelope_member_extremes",
           [](py::object self, int index) {
             const EnvelopeResult& e = self.cast<const Results&>().Envelope(index);
             return StructuredView(e.memberExtremes.data(),
                                   {static_cast<py::ssize_t>(e.memberExtremes.size()), 3},
                                   EnvelopeValueType(), self);
           })
      .def("envelope_member_stations", [](py::object self, int index, int member) {
        const EnvelopeResult& e = self.cast<const Results&>().Envelope(index);
        if (member < 1 || member > static_cast<int>(e.memberStations.size())) {
          throw py::index_error("member " + std::to_string(member) + " is not a member of the model");
        }
        const std::span<const EnvelopeStation> stations = e.memberStations[static_cast<std::size_t>(member - 1)];
        return StructuredView(stations.data(), {static_cast<py::ssize_t>(stations.size())},
                              EnvelopeStationType(), self);
      });
}
