// The model file's figures of the generator's 1,000-node frame, for
// planeframe_figure_bench (figure_bench.cpp says what is timed). A file of
// its own: the legacy analysis and the frame model each have an Envelope.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frame_analysis/analyse_frame.h"
#include "frame_model/regular_frame.h"
#include "report/frame_model_figures.h"
#include "report/svg_writer.h"

namespace planeframe {
namespace {

// Times how long one solved frame's figures take to be described and written as SVG text. The
// frame is generated and analysed once, on the first request, and that shared read-only result
// serves later runs, so the solution stays outside the timed loop. The benchmark argument picks
// the figure, built afresh in each iteration.
struct SolvedModel {
  FrameModel model;
  FrameResults results;
};

// The workbench generator's frame of 1,000 nodes with its two load cases.
const SolvedModel& ThousandNodeFrame() {
  static const std::unique_ptr<SolvedModel> solved = [] {
    auto made = std::make_unique<SolvedModel>();
    RegularFrameLayout layout;
    // 25 column lines by 40 levels, the ground included, give 1,000 nodes; 25 x 39 columns and 24
    // x 39 beams give 1,911 members.
    layout.bays = 24;
    layout.storeys = 39;
    layout.spans = {6.0};
    layout.heights = {3.5};
    layout.column = {"H-400x400", 0.0219, 6.66e-4, 2.05e8};
    layout.beam = {"H-500x200", 0.0114, 4.78e-4, 2.05e8};
    layout.units.force = FrameForceUnit::Kilonewton;
    layout.beamLoad = -24.0;
    layout.floorLoad = 15.0;
    std::string error;
    // If the layout is refused, the results stay empty and the error text is dropped; ModelFigure
    // notices by the empty case list.
    if (RegularFrame(layout, made->model, error)) made->results = AnalyseFrame(made->model);
    return made;
  }();
  return *solved;
}

// The values are the benchmark's arguments 0 to 4: their order fixes the figure numbers, and
// DenseRange needs the first and last to stay at the ends.
enum ModelKind { ModelStructure, ModelLoads, ModelMoment, ModelShear, ModelAxial };

void ModelFigure(benchmark::State& state) {
  const SolvedModel& solved = ThousandNodeFrame();
  // The M, V and N figures read cases[0], so it must exist before the loop starts.
  if (solved.results.cases.empty()) {
    state.SkipWithError("the frame was not solved");
    return;
  }
  const ModelFigureOptions options{Language::English, DisplayUnitsOf(solved.model.units, {})};
  const auto kind = static_cast<ModelKind>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    Figure figure;
    switch (kind) {
      case ModelStructure: figure = DescribeModelStructure(solved.model, {}, options); break;
      case ModelLoads: figure = DescribeCaseLoads(solved.model, 0, options); break;
      case ModelMoment:
        figure = DescribeResultDiagram(solved.model, solved.results.cases[0], DiagramId::Moment, options);
        break;
      case ModelShear:
        figure = DescribeResultDiagram(solved.model, solved.results.cases[0], DiagramId::Shear, options);
        break;
      case ModelAxial:
        figure = DescribeResultDiagram(solved.model, solved.results.cases[0], DiagramId::Axial, options);
        break;
    }
    const std::string svg = WriteSvg(figure);
    // Overwritten on each pass, so the counter reports the last figure's size.
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["svg_bytes"] = static_cast<double>(bytes);
  state.counters["nodes"] = static_cast<double>(solved.model.nodes.size());
  state.counters["members"] = static_cast<double>(solved.model.members.size());
}
BENCHMARK(ModelFigure)->DenseRange(ModelStructure, ModelAxial)->ArgName("figure")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planeframe
