// The elimination and the whole analysis (assembly, solution, end forces) on
// the 100-node models of three shapes and on a dense block of the tree's
// order, each with every update done (the column sweep as it was before
// zeros were skipped) and with the updates that multiply an exact zero
// skipped (what the program runs). Arguments: shape (0 beam line, 1 tree
// frame, 2 portal grid, 3 dense block), then 0 every update, 1 zeros skipped.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/invert_in_place.h"
#include "bench_models.h"

namespace planeframe::bench {
namespace {

constexpr int DenseBlock = 3;

void SetLabel(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  state.SetLabel(std::string(shape == DenseBlock ? "dense-block" : Shapes[shape].name) +
                 (state.range(1) ? ", zeros skipped" : ", every update"));
}

void EliminationByShape(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  const auto tree = ShapeModel(1);
  const int order = shape == DenseBlock ? tree->FreeDofCount : ShapeModel(shape)->FreeDofCount;
  const std::vector<double> original =
      shape == DenseBlock ? DenseWorkArray(order) : WorkArray(*ShapeModel(shape));
  std::vector<double> a = original;
  const EliminationOptions options{.skipZeroUpdates = state.range(1) != 0};
  for (auto _ : state) {
    state.PauseTiming();
    a = original;
    state.ResumeTiming();
    benchmark::DoNotOptimize(InvertInPlace(a.data(), MaxDofs, order, options));
    benchmark::ClobberMemory();
  }
  state.counters["free"] = order;
  SetLabel(state);
}

void WholeAnalysisByShape(benchmark::State& state) {
  const auto store = ShapeModel(static_cast<int>(state.range(0)));
  const SolveOptions options{.elimination = {.skipZeroUpdates = state.range(1) != 0}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(frames::SolveAndRecover(*store, options));
    benchmark::ClobberMemory();
  }
  state.counters["free"] = store->FreeDofCount;
  SetLabel(state);
}

BENCHMARK(EliminationByShape)
    ->ArgsProduct({{0, 1, 2, DenseBlock}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WholeAnalysisByShape)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planeframe::bench
