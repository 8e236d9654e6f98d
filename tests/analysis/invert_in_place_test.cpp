#include "analysis/invert_in_place.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "frame_models.h"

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

TEST(InvertInPlace, ColumnSweepGivesTheBitsOfTheRowByRowElimination) {
  // Every kernel width: the four-lane one where the processor has AVX2, and
  // the two-lane one that the other processors (and the Windows build) run.
  for (const bool widest : {true, false}) {
    UseWidestColumnKernels(widest);
    for (const BlockCase& c : BlockCases()) {
      SCOPED_TRACE(::testing::Message() << c.name << (widest ? ", widest kernels" : ", two lanes"));
      const Block b = c.make();
      // The whole zero-padded work array, as the literal elimination left it.
      std::vector<double> literal = Padded(b, 0.0);
      std::vector<double> fast = literal;
      const int literalStop = InvertInPlaceRowWise(literal.data(), MaxDofs, MaxDofs);
      EXPECT_EQ(InvertInPlace(fast.data(), MaxDofs, MaxDofs), literalStop);
      EXPECT_TRUE(SameBits(literal.data(), fast.data(), MaxDofs * MaxDofs));

      // The same block in full double precision.
      std::vector<double> literalDouble = Padded(b, 0.0);
      std::vector<double> fastDouble = literalDouble;
      EXPECT_EQ(InvertInPlace<double>(fastDouble.data(), MaxDofs, b.order),
                InvertInPlaceRowWise<double>(literalDouble.data(), MaxDofs, b.order));
      EXPECT_EQ(FirstDifference(literalDouble, fastDouble, b.order), -1);
    }
  }
  UseWidestColumnKernels(true);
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
    EXPECT_EQ(FirstDifference(padded, unpadded, b.order), -1);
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
