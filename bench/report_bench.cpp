// The report of the largest model the store holds (100 nodes, 100 members;
// the long two-chord frame of the analysis benchmark): analysis, the two
// titles, report.html and results.json formed and written to files. The
// target is under 50 ms for the whole, with report.html under 1 MB (the
// counters html_bytes and json_bytes). The page and the JSON alone are
// timed as well, to show where the time goes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/analyse_model.h"
#include "frame_models.h"
#include "report/report_page.h"
#include "report/results_json.h"
#include "report/title_text.h"

namespace planeframe {
namespace {

// The long frame with its nodal loads also kept as given, and two titles,
// one of them Shift_JIS, as the load input leaves them.
std::unique_ptr<ModelStore> LargestModel() {
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  frames::BuildLongFrame(s);
  for (int n = 2; n < MaxNodes / 2; n += 3) s.NodalLoads(3 * n - 1) = -2.5;
  s.NodalLoads(3 * MaxNodes - 2) = 1.5;
  const std::string first = "\x92\xb7\x82\xa2\x98\x67 LONG FRAME";  // 長い枠
  const std::string second = "UPPER CHORD 0.8 TF/M";
  first.copy(s.NodalLoadTitle, LoadTitleLength);
  second.copy(s.MemberLoadTitle, LoadTitleLength);
  for (std::size_t k = first.size(); k < LoadTitleLength; ++k) s.NodalLoadTitle[k] = ' ';
  for (std::size_t k = second.size(); k < LoadTitleLength; ++k) s.MemberLoadTitle[k] = ' ';
  frames::NumberAndAssemble(s);
  return store;
}

ReportPageInput PageInput(const ModelStore& s, const SolveOutcome& outcome) {
  ReportPageInput page;
  page.model = &s;
  page.titles[0] = DecodeStoredTitle(std::string_view(s.NodalLoadTitle, LoadTitleLength));
  page.titles[1] = DecodeStoredTitle(std::string_view(s.MemberLoadTitle, LoadTitleLength));
  page.outcome = outcome;
  return page;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

void WholeReportOfLargestModel(benchmark::State& state) {
  const auto store = LargestModel();
  ModelStore& s = *store;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "planeframe-report-bench";
  std::filesystem::create_directories(folder);
  std::size_t htmlBytes = 0;
  std::size_t jsonBytes = 0;
  for (auto _ : state) {
    const SolveOutcome outcome = AnalyseModel(s, frames::Workspace(), {});
    const ReportPageInput page = PageInput(s, outcome);
    const std::string html = RenderReportPage(page);
    const std::string json = ResultsJson(s, outcome, page.titles[0].text, page.titles[1].text, "bench");
    WriteFile(folder / "report.html", html);
    WriteFile(folder / "results.json", json);
    htmlBytes = html.size();
    jsonBytes = json.size();
  }
  std::filesystem::remove_all(folder);
  state.counters["html_bytes"] = static_cast<double>(htmlBytes);
  state.counters["json_bytes"] = static_cast<double>(jsonBytes);
}

void PageOfLargestModel(benchmark::State& state) {
  const auto store = LargestModel();
  const ReportPageInput page = PageInput(*store, AnalyseModel(*store, frames::Workspace(), {}));
  for (auto _ : state) benchmark::DoNotOptimize(RenderReportPage(page));
}

void JsonOfLargestModel(benchmark::State& state) {
  const auto store = LargestModel();
  const SolveOutcome outcome = AnalyseModel(*store, frames::Workspace(), {});
  for (auto _ : state) benchmark::DoNotOptimize(ResultsJson(*store, outcome, "A", "B", "bench"));
}

BENCHMARK(WholeReportOfLargestModel)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOfLargestModel)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonOfLargestModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planeframe
