#include "analysis/invert_in_place.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "frame_models.h"
#include "same_inverse.h"

namespace planeframe {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// An order-F block, column by column with leading dimension F.
struct Block {
  int order = 0;
  std::vector<double> entries;
  double& operator()(int r, int c) { return entries[(r - 1) + order * (c - 1)]; }
};

Block RandomBlock(int order, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  Block b{order, std::vector<double>(order * order)};
  for (double& e : b.entries) e = uniform(random);
  for (int i = 1; i <= order; ++i) b(i, i) += (i % 2 ? 1.0 : -1.0) * order;  // dominant, both signs
  return b;
}

Block WithEntries(Block b, std::initializer_list<std::tuple<int, int, double>> entries) {
  for (const auto& [r, c, value] : entries) b(r, c) = value;
  return b;
}

// K_ff of a model, as the solution copies it.
Block FreeFreeBlock(const ModelStore& s) {
  Block b{s.FreeDofCount, std::vector<double>(s.FreeDofCount * s.FreeDofCount)};
  for (int c = 1; c <= b.order; ++c) {
    for (int r = 1; r <= b.order; ++r) b(r, c) = s.GlobalStiffness(r, c);
  }
  return b;
}

Block LongFrameBlock() {
  auto store = std::make_unique<ModelStore>();
  frames::BuildLongFrame(*store);
  frames::NumberAndAssemble(*store);
  return FreeFreeBlock(*store);
}

// A cantilever with a second, zero-length member at its tip: its stiffness
// holds infinities and NaN.
Block ZeroLengthMemberBlock() {
  auto store = std::make_unique<ModelStore>();
  ModelStore& s = *store;
  frames::AddNode(s, 0.0, 0.0, 1, 1, 1);
  frames::AddNode(s, 2.0, 0.0, 0, 0, 0);
  frames::AddNode(s, 2.0, 0.0, 0, 0, 0);
  frames::AddMember(s, 1, 2, 1000.0, 100.0);
  frames::AddMember(s, 2, 3, 1000.0, 100.0);
  frames::NumberAndAssemble(s);
  return FreeFreeBlock(s);
}

using FrameBuilder = void (*)(ModelStore&, int nodeCount, unsigned seed);

Block FrameBlock(FrameBuilder build, int nodeCount, unsigned seed) {
  auto store = std::make_unique<ModelStore>();
  build(*store, nodeCount, seed);
  frames::NumberAndAssemble(*store);
  return FreeFreeBlock(*store);
}

// Row and column r (1-based; order + r for r <= 0) set to zero: the pivot
// at r fails.
Block WithZeroCross(Block b, int r) {
  if (r <= 0) r += b.order;
  for (int i = 1; i <= b.order; ++i) b(r, i) = b(i, r) = 0.0;
  return b;
}

Block WithZerosNegative(Block b) {
  for (double& e : b.entries) {
    if (e == 0.0) e = -0.0;
  }
  return b;
}

double SignallingNaN() {
  const std::uint64_t bits = 0x7ff0000000000123u;  // quiet bit clear
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

Block Beam(int nodes, unsigned seed) { return FrameBlock(frames::BuildBeamLine, nodes, seed); }
Block Tree(int nodes, unsigned seed) { return FrameBlock(frames::BuildTreeFrame, nodes, seed); }
Block Grid(int nodes, unsigned seed) { return FrameBlock(frames::BuildPortalGrid, nodes, seed); }

struct BlockCase {
  const char* name;
  std::function<Block()> make;
};

const std::vector<BlockCase>& BlockCases() {
  static const std::vector<BlockCase> cases = {
      {"K_ff of the 297-freedom frame", LongFrameBlock},
      {"dense non-symmetric", [] { return RandomBlock(40, 1); }},
      {"infinite entry below the diagonal", [] { return WithEntries(RandomBlock(8, 2), {{5, 2, Infinity}}); }},
      {"infinite entry above the diagonal", [] { return WithEntries(RandomBlock(8, 3), {{2, 6, -Infinity}}); }},
      {"infinite entry in the last column", [] { return WithEntries(RandomBlock(6, 10), {{1, 6, Infinity}}); }},
      {"infinite first pivot", [] { return WithEntries(RandomBlock(6, 4), {{1, 1, Infinity}}); }},
      {"NaN entry", [] { return WithEntries(RandomBlock(7, 5), {{3, 6, NotANumber}}); }},
      {"NaN pivot at 4", [] { return WithEntries(RandomBlock(7, 6), {{4, 4, NotANumber}}); }},
      {"negative NaN entry", [] { return WithEntries(RandomBlock(5, 7), {{2, 4, -NotANumber}}); }},
      {"zero row and column 3",
       [] {
         Block b = RandomBlock(6, 8);
         for (int i = 1; i <= 6; ++i) b(3, i) = b(i, 3) = 0.0;
         return b;
       }},
      {"second pivot vanishes exactly", [] { return WithEntries(RandomBlock(5, 9), {{1, 1, 2.0}, {1, 2, 4.0}, {2, 1, 1.0}, {2, 2, 2.0}}); }},
      {"zero-length member", ZeroLengthMemberBlock},
      {"empty", [] { return Block{}; }},
      // Sparse frames in the numbering of their shape, sections at random.
      {"beam line, 100 nodes", [] { return Beam(100, 1); }},
      {"beam line, 23 nodes", [] { return Beam(23, 2); }},
      {"tree, 100 nodes", [] { return Tree(100, 3); }},
      {"tree, 41 nodes", [] { return Tree(41, 4); }},
      {"portal grid, 100 nodes", [] { return Grid(100, 5); }},
      {"portal grid, 30 nodes", [] { return Grid(30, 6); }},
      {"dense, 97", [] { return RandomBlock(97, 11); }},
      // Non-finite entries amid the zeros: in a pivot row to the right of
      // the diagonal, in a multiplier column below it, both early and late.
      {"beam, infinity in a pivot row", [] { return WithEntries(Beam(30, 7), {{5, 40, Infinity}}); }},
      {"beam, infinity in a multiplier column", [] { return WithEntries(Beam(30, 8), {{60, 4, -Infinity}}); }},
      {"tree, NaN in a pivot row", [] { return WithEntries(Tree(40, 9), {{70, 90, NotANumber}}); }},
      {"tree, NaN in a multiplier column", [] { return WithEntries(Tree(40, 10), {{100, 3, NotANumber}}); }},
      {"grid, infinity off both", [] { return WithEntries(Grid(40, 12), {{80, 7, Infinity}}); }},
      {"grid, signalling NaN", [] { return WithEntries(Grid(40, 13), {{50, 9, SignallingNaN()}}); }},
      {"grid, signalling NaN as a late pivot, row and column zero",
       [] { return WithEntries(WithZeroCross(Grid(40, 14), 87), {{87, 87, SignallingNaN()}}); }},
      {"beam, every zero negative", [] { return WithZerosNegative(Beam(40, 15)); }},
      {"tree, every zero negative", [] { return WithZerosNegative(Tree(40, 16)); }},
      {"beam, pivot 2 fails", [] { return WithZeroCross(Beam(30, 17), 2); }},
      {"tree, pivot 3 fails", [] { return WithZeroCross(Tree(30, 18), 3); }},
      {"tree, next to last pivot fails", [] { return WithZeroCross(Tree(100, 19), -1); }},
      {"grid, last pivot fails", [] { return WithZeroCross(Grid(100, 20), 0); }},
  };
  return cases;
}

// The work array of the solution: 300 x 300, leading dimension 300.
std::vector<double> Padded(const Block& b, double filler) {
  std::vector<double> a(MaxDofs * MaxDofs, filler);
  for (int c = 0; c < b.order; ++c) {
    for (int r = 0; r < b.order; ++r) a[r + MaxDofs * c] = b.entries[r + b.order * c];
  }
  return a;
}

bool SameBits(const double* x, const double* y, int count) {
  return std::memcmp(x, y, sizeof(double) * count) == 0;
}

// Entry (r, c), 0-based, where the two leading blocks first differ, or -1.
int FirstDifference(const std::vector<double>& x, const std::vector<double>& y, int order) {
  for (int c = 0; c < order; ++c) {
    for (int r = 0; r < order; ++r) {
      if (!SameBits(&x[r + MaxDofs * c], &y[r + MaxDofs * c], 1)) return r + MaxDofs * c;
    }
  }
  return -1;
}

// Runs InvertInPlace on every case, with every kernel width (the four-lane
// one where the processor has AVX2, and the two-lane one that the other
// processors and the Windows build run), with or without skipping zero
// updates, and compares it with the literal elimination by
// same(literal, fast, order).
void CompareWithTheRowByRowElimination(
    bool skipZeroUpdates,
    const std::function<bool(const std::vector<double>&, const std::vector<double>&, int)>& same) {
  for (const BlockCase& c : BlockCases()) {
    const Block b = c.make();
    // The whole zero-padded work array, as the literal elimination leaves it,
    // and the leading block alone in full double precision.
    std::vector<double> literal = Padded(b, 0.0);
    const int literalStop = InvertInPlaceRowWise(literal.data(), MaxDofs, MaxDofs);
    std::vector<double> literalDouble = Padded(b, 0.0);
    const int literalDoubleStop = InvertInPlaceRowWise<double>(literalDouble.data(), MaxDofs, b.order);
    for (const bool widest : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.name << (widest ? ", widest kernels" : ", two lanes"));
      const EliminationOptions options{.skipZeroUpdates = skipZeroUpdates, .widestKernels = widest};
      std::vector<double> fast = Padded(b, 0.0);
      EXPECT_EQ(InvertInPlace(fast.data(), MaxDofs, MaxDofs, options), literalStop);
      EXPECT_TRUE(same(literal, fast, MaxDofs));
      std::vector<double> fastDouble = Padded(b, 0.0);
      EXPECT_EQ(InvertInPlace<double>(fastDouble.data(), MaxDofs, b.order, options), literalDoubleStop);
      EXPECT_TRUE(same(literalDouble, fastDouble, b.order));
    }
  }
}

TEST(InvertInPlace, EveryUpdateDoneGivesTheBitsOfTheRowByRowElimination) {
  CompareWithTheRowByRowElimination(false, [](const auto& literal, const auto& fast, int order) {
    return FirstDifference(literal, fast, order) == -1;
  });
}

TEST(InvertInPlace, SkippingZeroUpdatesGivesTheSameInverse) {
  CompareWithTheRowByRowElimination(true, [](const auto& literal, const auto& fast, int order) {
    return SameInverse(literal.data(), fast.data(), MaxDofs, order);
  });
}

// The sign of a zero in the input changes nothing but signs of zeros in the
// inverse, failed pivots included: the premise of SameInverse.
TEST(InvertInPlace, SignsOfZerosInTheInputChangeOnlySignsOfZeros) {
  for (const BlockCase& c : BlockCases()) {
    SCOPED_TRACE(c.name);
    const Block b = c.make();
    std::vector<double> positive = Padded(b, 0.0);
    std::vector<double> negative = Padded(WithZerosNegative(b), -0.0);
    EXPECT_EQ(InvertInPlaceRowWise(positive.data(), MaxDofs, MaxDofs),
              InvertInPlaceRowWise(negative.data(), MaxDofs, MaxDofs));
    EXPECT_TRUE(SameInverse(positive.data(), negative.data(), MaxDofs, MaxDofs));
  }
}

TEST(SameInverse, ZerosMatchWhateverTheirSignsNaNsWhateverTheirPayloadsAndNothingElseDiffers) {
  const double quietNaN = NotANumber;
  const double otherNaN = -NotANumber;
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    double reference, candidate;
    bool same;
  };
  const Case cases[] = {
      {0.0, -0.0, true},          {-0.0, 0.0, true},      {1.5, 1.5, true},
      {1.5, std::nextafter(1.5, 2.0), false},             {0.0, tiny, false},
      {-tiny, -0.0, false},       {Infinity, Infinity, true}, {Infinity, -Infinity, false},
      {quietNaN, quietNaN, true}, {quietNaN, otherNaN, true},  {SignallingNaN(), quietNaN, true},
      {quietNaN, Infinity, false}, {-0.0, otherNaN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.reference << " against " << c.candidate);
    // The differing entry at (2, 2) of an order-2 block with leading dimension 3.
    double reference[6] = {1.0, 2.0, 7.0, 3.0, c.reference, 7.0};
    double candidate[6] = {1.0, 2.0, -1.0, 3.0, c.candidate, -1.0};
    EXPECT_EQ(SameInverse(reference, candidate, 3, 2), c.same);
  }
}

TEST(InvertInPlace, LeadingBlockAloneGivesTheBitsOfTheWholePaddedArray) {
  for (const BlockCase& c : BlockCases()) {
    SCOPED_TRACE(c.name);
    const Block b = c.make();
    std::vector<double> padded = Padded(b, 0.0);
    const int paddedStop = InvertInPlaceRowWise(padded.data(), MaxDofs, MaxDofs);
    // Outside the block the array holds values that must be neither read nor
    // written.
    std::vector<double> unpadded = Padded(b, -123.25);
    const int stop = InvertInPlace(unpadded.data(), MaxDofs, b.order);

    // Padded, a completed elimination of order F shows as a stop at the
    // first zero pivot after the block; a stop inside the block is the same.
    EXPECT_EQ(paddedStop, stop == 0 ? b.order + 1 : stop);
    EXPECT_TRUE(SameInverse(padded.data(), unpadded.data(), MaxDofs, b.order));
    for (int col = 1; col <= MaxDofs; ++col) {
      for (int row = (col <= b.order ? b.order + 1 : 1); row <= MaxDofs; ++row) {
        ASSERT_EQ(unpadded[(row - 1) + MaxDofs * (col - 1)], -123.25) << row << "," << col;
      }
    }
  }
}

TEST(InvertInPlace, PivotThresholdInEachPrecision) {
  const double threshold = 1.0e-6f;  // 9.99999997e-7
  struct Case {
    double pivot;
    int singleStop;  // pivot and threshold rounded to single precision
    int doubleStop;
  };
  const Case cases[] = {
      {threshold, 0, 0},
      {-threshold, 0, 0},
      {std::nextafter(threshold, 0.0), 0, 1},  // rounds up to the threshold in single
      {9.9999990e-7, 1, 1},
      {0.0, 1, 1},
      {NotANumber, 1, 1},
      {Infinity, 0, 0},
      {1.0e-300, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pivot " << c.pivot);
    double a = c.pivot;
    EXPECT_EQ(InvertInPlace(&a, 1, 1), c.singleStop);
    double b = c.pivot;
    EXPECT_EQ(InvertInPlace<double>(&b, 1, 1), c.doubleStop);
  }
}

}  // namespace
}  // namespace planeframe
