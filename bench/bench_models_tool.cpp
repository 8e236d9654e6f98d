// The benchmark's models for instruction counts (count_instructions.sh):
//
//   bench_models write DIR      writes DIR/beam-line/input.dat,
//                               DIR/tree-frame/input.dat,
//                               DIR/portal-grid/input.dat and those of the
//                               guarded models (DIR/guarded-tower,
//                               DIR/rigid-member, DIR/slender-portal), for
//                               whole runs of the program;
//   bench_models eliminate SHAPE
//                               inverts K_ff of one shape (beam-line,
//                               tree-frame, portal-grid, or dense-block of the
//                               tree's order) once with InvertInPlace.
//
// It uses nothing but the model store, the analysis phases and
// InvertInPlace, so that the script builds it against the program of an
// earlier commit too.
//
// In the input files every member has E = 1, so that A and I carry EA and EI
// exactly; the nodal loads are the builders' round values, the member loads
// their intensities.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>

#include "analysis/invert_in_place.h"

#include "bench_models.h"

namespace planeframe::bench {
namespace {

bool WriteInput(const ModelStore& s, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "%10d\n", s.NodeCount);
  for (int n = 1; n <= s.NodeCount; ++n) {
    std::fprintf(out, "%10.3f%10.3f    %2d%2d%2d\n", s.NodeX(n), s.NodeY(n), s.NodeFix(1, n),
                 s.NodeFix(2, n), s.NodeFix(3, n));
  }
  std::fprintf(out, "%10d\n", s.MemberCount);
  for (int m = 1; m <= s.MemberCount; ++m) {
    std::fprintf(out, "%5d%5d%10.4E%10.4E%10.4E\n", s.MemberNodes(1, m), s.MemberNodes(2, m),
                 s.MemberEA(m), s.MemberEI(m), 1.0);
  }
  // The store's load vector holds the member loads' equivalent nodal loads
  // too; what remains without them, to three decimals, is the nodal loads.
  auto memberShare = std::make_unique<ModelStore>(s);
  for (int g = 1; g <= MaxDofs; ++g) memberShare->LoadVector(g) = 0.0;
  for (int m = 1; m <= s.MemberCount; ++m) frames::AddMemberLoad(*memberShare, m, s.MemberUdl(m));
  std::fprintf(out, "'NODAL LOADS'\n");
  for (int g = 1; g <= 3 * s.NodeCount; ++g) {
    const double nodal = std::round(1000.0 * (s.LoadVector(g) - memberShare->LoadVector(g))) / 1000.0;
    if (nodal != 0.0) std::fprintf(out, "%5d%5d%10.3f\n", (g + 2) / 3, (g - 1) % 3 + 1, nodal);
  }
  std::fprintf(out, "%5d%5d%10.3f\n'MEMBER LOADS'\n", 0, 0, 0.0);
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (s.MemberUdl(m) != 0.0) std::fprintf(out, "%5d%15.3f\n", m, s.MemberUdl(m));
  }
  std::fprintf(out, "%5d\n", 0);
  return std::fclose(out) == 0;
}

}  // namespace
}  // namespace planeframe::bench

int main(int argc, char** argv) {
  using namespace planeframe;
  using namespace planeframe::bench;
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
    auto write = [&](const char* name, const ModelStore& s) {
      const std::filesystem::path dir = std::filesystem::path(argv[2]) / name;
      std::filesystem::create_directories(dir);
      if (WriteInput(s, (dir / "input.dat").string())) return true;
      std::fprintf(stderr, "cannot write %s\n", (dir / "input.dat").c_str());
      return false;
    };
    for (int shape = 0; shape < 3; ++shape) {
      if (!write(Shapes[shape].name, *ShapeModel(shape))) return 1;
    }
    for (const GuardedModel& model : GuardedModels) {
      auto store = std::make_unique<ModelStore>();
      model.build(*store);
      if (!write(model.name, *store)) return 1;
    }
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "eliminate") == 0) {
    std::vector<double> a;
    int order = 0;
    for (int shape = 0; shape < 3; ++shape) {
      if (std::strcmp(argv[2], Shapes[shape].name) != 0) continue;
      const auto store = ShapeModel(shape);
      a = WorkArray(*store);
      order = store->FreeDofCount;
    }
    if (std::strcmp(argv[2], "dense-block") == 0) {
      order = ShapeModel(1)->FreeDofCount;
      a = DenseWorkArray(order);
    }
    if (order > 0) {
      std::printf("%d\n", InvertInPlace(a.data(), MaxDofs, order));
      return 0;
    }
  }
  std::fprintf(stderr, "usage: bench_models write DIR | bench_models eliminate SHAPE\n");
  return 2;
}
