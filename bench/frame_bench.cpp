// The analysis of frame models at any size: regular frames of ten storeys
// and a growing number of bays (frame_generator.h: fixed feet, the cases
// dead, live and wind, two combinations and their envelope), from about 110
// to about 100,000 nodes, and square frames beside them, whose factors fill
// in faster. Each size once per benchmark, the time per node as a counter.
//
//   FrameAnalysis/<bays>/<storeys>   AnalyseFrame alone
//   FrameWholeRun/<bays>/<storeys>   the model file's text read, analysed and
//                                    results.json's text written (in memory)
//   FramePage/<bays>/<storeys>       report.html's text made of the analysed
//                                    frame, alone
//   FrameReportRun/<bays>/<storeys>  all that planeframe-report does with a
//                                    model file but the files: read,
//                                    analysed, report.html and results.json
//                                    made (MakeModelReport)
//
// The peak memory of one size: /usr/bin/time -v frame_bench
// --benchmark_filter='FrameAnalysis/9090/10$'.
#include <benchmark/benchmark.h>

#include "frame_analysis/analyse_frame.h"
#include "frame_generator.h"

#ifdef PLANEFRAME_FRAME_WHOLE_RUN
#include "model_file/model_file.h"
#include "planeframe_version.h"
#include "report/frame_report_page.h"
#include "report/frame_results_json.h"
#include "report/model_report.h"
#include "report/model_units.h"
#endif

namespace planeframe {
namespace {

// Ten storeys, 110 to 100,001 nodes; square frames of 1,024 and 10,000 nodes.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int bays : {9, 90, 185, 909, 9090}) b->Args({bays, 10});
  b->Args({31, 31});
  b->Args({99, 99});
  b->Unit(benchmark::kMillisecond);
}

void Count(benchmark::State& state, const FrameModel& model) {
  const double nodes = static_cast<double>(model.nodes.size());
  state.counters["nodes"] = nodes;
  state.counters["us_per_node"] = benchmark::Counter(
      nodes * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FrameAnalysis(benchmark::State& state) {
  const FrameModel model = frames::RegularFrame(static_cast<int>(state.range(0)),
                                                static_cast<int>(state.range(1)));
  for (auto _ : state) {
    FrameResults results = AnalyseFrame(model);
    benchmark::DoNotOptimize(results);
    if (results.mechanism.found) state.SkipWithError(results.mechanism.message.c_str());
  }
  Count(state, model);
}
BENCHMARK(FrameAnalysis)->Apply(Sizes);

#ifdef PLANEFRAME_FRAME_WHOLE_RUN
// What planeframe-report does with a model file but the files themselves
// and report.html: the text read, the frame analysed, results.json's text
// formed. The peak memory: /usr/bin/time -v frame_bench
// --benchmark_filter='FrameWholeRun/9090/10$'.
void FrameWholeRun(benchmark::State& state) {
  const FrameModel generated = frames::RegularFrame(static_cast<int>(state.range(0)),
                                                    static_cast<int>(state.range(1)));
  const std::string text = WriteModelFile(generated);
  std::size_t jsonBytes = 0;
  for (auto _ : state) {
    FrameModel model;
    ModelFileError error;
    if (!ReadModelFile(text, model, error)) {
      state.SkipWithError(error.Message().c_str());
      break;
    }
    FrameResults results = AnalyseFrame(model);
    ReleaseMemberDiagrams(results);  // as planeframe-report does once its page is drawn
    std::string json =
        FrameResultsJson(model, results, PLANEFRAME_VERSION, DisplayUnitsOf(model.units, {}));
    benchmark::DoNotOptimize(json);
    jsonBytes = json.size();
  }
  Count(state, generated);
  state.counters["model_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["results_MB"] = static_cast<double>(jsonBytes) / 1e6;
}
BENCHMARK(FrameWholeRun)->Apply(Sizes);

// The page alone: its figure of the structure (every member and node
// number placed or left out) and, up to its limits, the tables and figures
// of the results.
void FramePage(benchmark::State& state) {
  const FrameModel model = frames::RegularFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const FrameResults results = AnalyseFrame(model);
  FrameReportPageInput input;
  input.model = &model;
  input.results = &results;
  input.modelFile = "model.json";
  input.version = PLANEFRAME_VERSION;
  input.units = DisplayUnitsOf(model.units, {});
  std::size_t pageBytes = 0;
  for (auto _ : state) {
    std::string page = RenderFrameReportPage(input);
    benchmark::DoNotOptimize(page);
    pageBytes = page.size();
  }
  Count(state, model);
  state.counters["page_MB"] = static_cast<double>(pageBytes) / 1e6;
}
BENCHMARK(FramePage)->Apply(Sizes);

// FrameWholeRun with the page: planeframe-report's run in memory. The peak
// memory: /usr/bin/time -v frame_bench --benchmark_filter='FrameReportRun/9090/10$'.
void FrameReportRun(benchmark::State& state) {
  const FrameModel generated = frames::RegularFrame(static_cast<int>(state.range(0)),
                                                    static_cast<int>(state.range(1)));
  const std::string text = WriteModelFile(generated);
  ModelReportRequest request;
  request.text = text;
  request.modelFile = "model.json";
  request.version = PLANEFRAME_VERSION;
  for (auto _ : state) {
    ModelReport report = MakeModelReport(request);
    benchmark::DoNotOptimize(report);
    if (report.ending != ModelReportEnding::Written) {
      state.SkipWithError(report.message.c_str());
      break;
    }
  }
  Count(state, generated);
}
BENCHMARK(FrameReportRun)->Apply(Sizes);
#endif

}  // namespace
}  // namespace planeframe
