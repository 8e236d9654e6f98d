// The figures as the workbench asks for them on every edit, described
// (labels placed) and written as SVG:
//
//   LegacyFigure/shape:<s>/figure:<f>  the 100-node models of the analysis
//                                  benchmark (bench_models.h: 0 beam line,
//                                  1 tree frame, 2 portal grid), solved, each
//                                  figure of the page (0 structure,
//                                  1 deformed, 2 M, 3 V, 4 N, 5 reactions);
//   ModelFigure/figure:<f>         the generator's frame of 1,000 nodes and
//                                  1,911 members (24 bays, 39 storeys, as
//                                  web/test/model_core.mjs makes it), solved:
//                                  0 the structure, 1 the loads of case 1,
//                                  2, 3, 4 the M, V and N of case 1.
//
// The target is the page's: a figure well within the 33 ms (100 nodes) and
// 100 ms (1,000 nodes) from a keystroke to the painted figure.
// Instruction counts of one figure: valgrind --tool=callgrind
// planeframe_figure_bench --benchmark_filter=ModelFigure/figure:2
// --benchmark_min_time=0.01.
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/analyse_model.h"
#include "bench_models.h"
#include "report/diagrams.h"
#include "report/frame_figures.h"
#include "report/svg_writer.h"

namespace planeframe {
namespace {

enum LegacyKind { Structure, Deformed, Moment, Shear, Axial, Reactions };

void LegacyFigure(benchmark::State& state) {
  const auto store = bench::ShapeModel(static_cast<int>(state.range(0)));
  ModelStore& s = *store;
  AnalyseModel(s, frames::Workspace(), {});
  const DrawingOptions options;
  const auto kind = static_cast<LegacyKind>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    Figure figure;
    switch (kind) {
      case Structure: figure = DescribeStructure(s, {}, options); break;
      case Deformed: figure = DescribeDiagram(s, DiagramId::Deformed, options); break;
      case Moment: figure = DescribeDiagram(s, DiagramId::Moment, options); break;
      case Shear: figure = DescribeDiagram(s, DiagramId::Shear, options); break;
      case Axial: figure = DescribeDiagram(s, DiagramId::Axial, options); break;
      case Reactions: figure = DescribeReactions(s, options); break;
    }
    const std::string svg = WriteSvg(figure);
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["svg_bytes"] = static_cast<double>(bytes);
}

void LegacyFigures(benchmark::internal::Benchmark* b) {
  b->ArgNames({"shape", "figure"});
  for (int shape = 0; shape < 3; ++shape) {
    for (int kind = Structure; kind <= Reactions; ++kind) b->Args({shape, kind});
  }
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(LegacyFigure)->Apply(LegacyFigures);

}  // namespace
}  // namespace planeframe
