// libFuzzer target for the elimination: the bytes become a matrix block, and
// the production inversion (InvertInPlace, the kernel the program runs, with
// the widest column kernels and with the two-lane ones) must stop at the
// same pivot as the literal row-by-row loop (InvertInPlaceRowWise) and give
// its bits but where no later result depends on them (see SameInverse), for
// pivots in single and in double precision. Any difference aborts with a
// report.
//
// Layout of an input (missing bytes read as zero):
//   byte 0       order n: 0xF0 to 0xFD, 17 + byte 1 % 48; 0xFE, from 65 up to
//                the largest block, 300, by the product of bytes 1 and 2 (the
//                smaller orders more often); any other, 1 + byte % 16. The
//                work grows as n cubed, so the large orders come rarely.
//   next byte    leading dimension: n plus the low two bits, or the store's
//                MaxDofs when bit 2 is set
//   next byte    pattern (low three bits) and flags, see FillPattern
//   next byte    pattern parameter (band width, density)
//   next byte    binary exponent of the magnitudes, signed, times 9
//   next 4 bytes seed of the generated entries
//   the rest     overrides, three bytes each: row, column, and a value class
//                whose top bits put the value at one entry, along a whole row,
//                down a whole column, or on the diagonal (see Override);
//                some classes read further bytes
// Entries outside the block (the rows between n and the leading dimension)
// hold a marked NaN that must come back untouched; the array ends right
// after the block's last entry, so that a read beyond it is an address
// sanitizer report.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "analysis/invert_in_place.h"
#include "same_inverse.h"
#include "model/model_store.h"

namespace {

using planeframe::InvertInPlace;
using planeframe::InvertInPlaceRowWise;
using planeframe::MaxDofs;

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint64_t NextBits(int bytes) {
    std::uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i) bits = bits << 8 | Next();
    return bits;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The mark of the entries outside the block: a NaN with a payload of its own.
const std::uint64_t OutsideMark = 0x7FF4'DEAD'BEEF'0001ull;

// The threshold below which a pivot fails, as the kernel holds it.
const double Threshold = static_cast<double>(1.0e-6f);

// A matrix block of order n in an array with leading dimension lda.
struct Block {
  int n = 0;
  int lda = 0;
  std::vector<double> entries;
  double& operator()(int r, int c) { return entries[r + static_cast<std::size_t>(lda) * c]; }
};

// A small generator of the entries, so that a few bytes describe any order.
struct Generator {
  std::uint64_t state;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53 * 2.0 - 1.0; }
};

// Pattern (low three bits of the byte): 0 dense, 1 dense with a dominant
// diagonal of either sign, 2 banded (parameter: half band width), 3 sparse
// (parameter: density in 256ths), 4 symmetric with a positive dominant
// diagonal, 5 zero, 6 identity, 7 the second difference -1 2 -1 of a chain.
// Flags: bit 3 empty entries are -0.0; bit 4 entries rounded to single
// precision; bit 5 entries are small integers -3..3 (exact cancellations,
// exactly zero pivots); bit 6 the upper triangle mirrors the lower; bit 7
// every entry negated.
void FillPattern(Block& b, std::uint8_t pattern, std::uint8_t parameter, int exponent,
                 Generator& random) {
  const int n = b.n;
  const double emptyValue = pattern & 0x08 ? -0.0 : 0.0;
  auto value = [&]() {
    if (pattern & 0x20) return static_cast<double>(static_cast<int>(random.Next() % 7) - 3);
    double v = std::ldexp(random.Uniform(), exponent);
    if (pattern & 0x10) v = static_cast<float>(v);
    return v;
  };
  for (int c = 0; c < n; ++c) {
    for (int r = 0; r < n; ++r) {
      double v = emptyValue;
      switch (pattern & 0x07) {
        case 0: v = value(); break;
        case 1: v = value(); if (r == c) v += (r % 2 ? -1.0 : 1.0) * n * std::ldexp(1.0, exponent); break;
        case 2: if (std::abs(r - c) <= parameter % n) v = value(); break;
        case 3: if ((random.Next() & 0xFF) <= parameter) v = value(); break;
        case 4: v = value(); if (r == c) v = std::fabs(v) + n * std::ldexp(1.0, exponent); break;
        case 5: break;
        case 6: if (r == c) v = 1.0; break;
        case 7: if (r == c) v = 2.0; else if (std::abs(r - c) == 1) v = -1.0; break;
      }
      b(r, c) = v;
    }
  }
  if (pattern & 0x40) {
    for (int c = 0; c < n; ++c) {
      for (int r = 0; r < c; ++r) b(r, c) = b(c, r);
    }
  }
  if (pattern & 0x80) {
    for (int c = 0; c < n; ++c) {
      for (int r = 0; r < n; ++r) b(r, c) = -b(r, c);
    }
  }
}

// The special values of the overrides, by the low five bits of the class.
double SpecialValue(std::uint8_t kind, ByteReader& bytes, Block& b) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  switch (kind & 0x1F) {
    case 0: return 0.0;
    case 1: return -0.0;
    case 2: return 1.0;
    case 3: return -1.0;
    case 4: return Threshold;
    case 5: return -Threshold;
    case 6: return std::nextafter(Threshold, 0.0);  // rounds to the threshold in single
    case 7: return std::nextafter(Threshold, 1.0);
    case 8: return static_cast<double>(std::nextafter(1.0e-6f, 0.0f));  // fails in single
    case 9: return std::numeric_limits<double>::denorm_min();
    case 10: return -std::numeric_limits<double>::denorm_min();
    case 11: return FromBits(0x000F'FFFF'FFFF'FFFFull);  // largest subnormal
    case 12: return DBL_MIN;
    case 13: return DBL_MAX;
    case 14: return -DBL_MAX;
    case 15: return Infinity;
    case 16: return -Infinity;
    case 17: return std::numeric_limits<double>::quiet_NaN();
    case 18: return -std::numeric_limits<double>::quiet_NaN();
    case 19: return FromBits(0x7FF8'0000'0000'0000ull | bytes.NextBits(2) << 8 | 0x80'0000'0000ull);
    case 20: return FromBits(0xFFF0'0000'0000'0000ull | (bytes.NextBits(2) + 1));  // signalling
    case 21: return static_cast<double>(FLT_MAX) * 2.0;  // infinite in single precision
    case 22: return static_cast<double>(FLT_MIN) / 4.0;  // subnormal in single precision
    case 23: return static_cast<double>(std::numeric_limits<float>::denorm_min());
    case 24: return std::ldexp(1.0, static_cast<std::int8_t>(bytes.Next()) * 9);
    case 25: return FromBits(bytes.NextBits(8));
    case 26: return static_cast<std::int8_t>(bytes.Next());
    case 27: {  // another entry of the block
      const int r = bytes.Next() % b.n;
      const int c = bytes.Next() % b.n;
      return b(r, c);
    }
    case 28: return 1.0 + 0x1.0p-52;
    case 29: return static_cast<double>(1.0e-6f) * (1.0 + 0x1.0p-24);
    case 30: return 0.5;
    default: return 3.0;
  }
}

void Override(Block& b, ByteReader& bytes) {
  const int r = bytes.Next() % b.n;
  const int c = bytes.Next() % b.n;
  const std::uint8_t kind = bytes.Next();
  const double v = SpecialValue(kind, bytes, b);
  switch (kind >> 5 & 0x03) {
    case 0: b(r, c) = v; break;
    case 1: for (int j = 0; j < b.n; ++j) b(r, j) = v; break;
    case 2: for (int i = 0; i < b.n; ++i) b(i, c) = v; break;
    case 3: b(r, r) = v; break;
  }
}

Block MakeBlock(ByteReader& bytes) {
  Block b;
  const std::uint8_t order = bytes.Next();
  if (order >= 0xF0 && order < 0xFE) {
    b.n = 17 + bytes.Next() % 48;
  } else if (order == 0xFE) {
    const int product = bytes.Next() * bytes.Next();
    b.n = 65 + product * (MaxDofs - 65) / (255 * 255);
  } else {
    b.n = 1 + order % 16;
  }
  const std::uint8_t leading = bytes.Next();
  b.lda = leading & 0x04 ? MaxDofs : b.n + (leading & 0x03);
  const std::uint8_t pattern = bytes.Next();
  const std::uint8_t parameter = bytes.Next();
  const int exponent = static_cast<std::int8_t>(bytes.Next()) * 9;
  Generator random{bytes.NextBits(4) * 0x9E37'79B9'7F4A'7C15ull + 1};

  // The array ends with the block's last entry.
  b.entries.assign(static_cast<std::size_t>(b.lda) * (b.n - 1) + b.n, FromBits(OutsideMark));
  FillPattern(b, pattern, parameter, exponent, random);
  while (!bytes.Empty()) Override(b, bytes);
  return b;
}

// The rule by which a production inverse must equal the reference is the
// one the tests hold it to (same_inverse.h): every entry of the block bit for
// bit, whether or not a pivot failed, but for zeros of either sign and NaNs
// of any sign and payload.
using planeframe::SameInverse;
using planeframe::SameInverseEntry;

[[noreturn]] void Differs(const char* what, const Block& input, const Block& reference,
                          const Block& candidate, const char* pivots, bool widest,
                          int referenceFailed, int candidateFailed) {
  std::fprintf(stderr,
               "==== elimination differs: %s\norder %d, leading dimension %d, %s pivots, %s "
               "column kernels\nfailed pivot: row-by-row %d, production %d\n",
               what, input.n, input.lda, pivots, widest ? "widest" : "two-lane", referenceFailed,
               candidateFailed);
  int shown = 0;
  for (std::size_t i = 0; i < reference.entries.size() && shown < 12; ++i) {
    const std::uint64_t expected = BitsOf(reference.entries[i]);
    const std::uint64_t got = BitsOf(candidate.entries[i]);
    if (SameInverseEntry(reference.entries[i], candidate.entries[i])) continue;
    std::fprintf(stderr, "entry (%zu, %zu): input %016llx, row-by-row %016llx, production %016llx\n",
                 i % input.lda + 1, i / input.lda + 1,
                 static_cast<unsigned long long>(BitsOf(input.entries[i])),
                 static_cast<unsigned long long>(expected), static_cast<unsigned long long>(got));
    ++shown;
  }
  std::abort();
}

bool OutsideUntouched(const Block& b) {
  for (int c = 0; c + 1 < b.n; ++c) {
    for (int r = b.n; r < b.lda; ++r) {
      if (BitsOf(b.entries[r + static_cast<std::size_t>(b.lda) * c]) != OutsideMark) return false;
    }
  }
  return true;
}

template <typename PivotReal>
void CompareKernels(const Block& input, const char* pivots) {
  Block reference = input;
  const int referenceFailed = InvertInPlaceRowWise<PivotReal>(reference.entries.data(), input.lda, input.n);
  if (!OutsideUntouched(reference)) {
    Differs("the row-by-row loop wrote outside the block", input, input, reference, pivots, true,
            referenceFailed, referenceFailed);
  }
  for (bool widest : {true, false}) {
    const planeframe::EliminationOptions options{.skipZeroUpdates = true, .widestKernels = widest};
    Block candidate = input;
    const int candidateFailed =
        InvertInPlace<PivotReal>(candidate.entries.data(), input.lda, input.n, options);
    if (candidateFailed != referenceFailed) {
      Differs("failing pivot", input, reference, candidate, pivots, widest, referenceFailed,
              candidateFailed);
    }
    if (!SameInverse(reference.entries.data(), candidate.entries.data(), input.lda, input.n)) {
      Differs("entries of the block", input, reference, candidate, pivots, widest,
              referenceFailed, candidateFailed);
    }
    if (!OutsideUntouched(candidate)) {
      Differs("written outside the block", input, reference, candidate, pivots, widest,
              referenceFailed, candidateFailed);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader bytes(data, size);
  const Block input = MakeBlock(bytes);
  CompareKernels<float>(input, "single-precision");
  CompareKernels<double>(input, "double-precision");
  return 0;
}
