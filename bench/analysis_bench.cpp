// Timings of the analysis on the largest model the store holds (100 nodes,
// 100 members, 297 free freedoms) and on a small one (a fixed-fixed beam,
// 3 free freedoms): the literal row-by-row elimination of K_ff over the whole
// 300 x 300 work array, the same over the F x F block, the column-sweep
// elimination the solution uses (which skips the updates with an exact zero
// factor; shapes_bench.cpp compares it with every update done), and assembly
// plus solution plus end forces.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "analysis/invert_in_place.h"
#include "frame_models.h"

namespace planeframe {
namespace {

std::unique_ptr<ModelStore> LargestModel() {
  auto store = std::make_unique<ModelStore>();
  frames::BuildLongFrame(*store);
  frames::NumberAndAssemble(*store);
  return store;
}

std::unique_ptr<ModelStore> SmallModel() {
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  frames::AddNode(s, 2.0, 0.0, 0, 0, 0);
  frames::AddNode(s, 4.0, 0.0, 1, 1, 1);
  frames::AddMemberLoad(s, frames::AddMember(s, 1, 2, 1000.0, 100.0), -1.0);
  frames::AddMemberLoad(s, frames::AddMember(s, 2, 3, 1000.0, 100.0), -1.0);
  frames::NumberAndAssemble(s);
  return store;
}

// An ill-conditioned model of the same size: a straight cantilever of 99
// members of 0.5 m with a tip load, whose single-precision solution is 7 %
// off, so the solution is computed again in full double precision.
std::unique_ptr<ModelStore> IllConditionedModel() {
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  for (int n = 2; n <= MaxNodes; ++n) {
    frames::AddNode(s, 0.5 * (n - 1), 0.0, 0, 0, 0);
    frames::AddMember(s, n - 1, n, 2.0e7, 2.0e3);
  }
  frames::SetNodalLoad(s, MaxNodes, 2, -1.0);
  frames::NumberAndAssemble(s);
  return store;
}

// Argument 0: the small model; 1: the largest; 2: the ill-conditioned one.
std::unique_ptr<ModelStore> Model(int which) {
  if (which == 0) return SmallModel();
  return which == 1 ? LargestModel() : IllConditionedModel();
}

// K_ff in a zeroed 300 x 300 work array, as the solution holds it.
std::vector<double> WorkArray(const ModelStore& s) {
  std::vector<double> a(MaxDofs * MaxDofs, 0.0);
  for (int c = 1; c <= s.FreeDofCount; ++c) {
    for (int r = 1; r <= s.FreeDofCount; ++r) a[(r - 1) + MaxDofs * (c - 1)] = s.GlobalStiffness(r, c);
  }
  return a;
}

using Elimination = int (*)(double*, int, int);

void TimeElimination(benchmark::State& state, Elimination eliminate, bool wholeArray) {
  const auto store = Model(static_cast<int>(state.range(0)));
  const std::vector<double> original = WorkArray(*store);
  std::vector<double> a = original;
  const int order = wholeArray ? MaxDofs : store->FreeDofCount;
  for (auto _ : state) {
    state.PauseTiming();
    a = original;
    state.ResumeTiming();
    benchmark::DoNotOptimize(eliminate(a.data(), MaxDofs, order));
    benchmark::ClobberMemory();
  }
  state.counters["free"] = store->FreeDofCount;
}

void LiteralRowWiseWholeArray(benchmark::State& state) {
  TimeElimination(state, InvertInPlaceRowWise<float>, true);
}
void LiteralRowWiseLeadingBlock(benchmark::State& state) {
  TimeElimination(state, InvertInPlaceRowWise<float>, false);
}
void ColumnSweepLeadingBlock(benchmark::State& state) {
  TimeElimination(state, [](double* a, int lda, int n) { return InvertInPlace<float>(a, lda, n); },
                  false);
}

void AssembleSolveEndForces(benchmark::State& state) {
  const auto store = Model(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(frames::SolveAndRecover(*store));
    benchmark::ClobberMemory();
  }
  state.counters["free"] = store->FreeDofCount;
}

BENCHMARK(LiteralRowWiseWholeArray)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LiteralRowWiseLeadingBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ColumnSweepLeadingBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AssembleSolveEndForces)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace planeframe
