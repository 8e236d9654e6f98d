#include "report/label_placement.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace planeframe {
namespace {

struct Rect {
  double left, top, right, bottom;
};

Rect BoxAt(Point centre, double width, double height) {
  return {centre.x - width / 2.0, centre.y - height / 2.0, centre.x + width / 2.0,
          centre.y + height / 2.0};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether segment ab passes through the inside of r (Liang-Barsky
// clipping): the plain routine, which Crosses is held to.
bool CrossesLiteral(const Rect& r, Point a, Point b) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] <= 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 >= t1) return false;
  }
  return true;
}

// CrossesLiteral's answer, without a division where the bounds alone give
// it. The clipping narrows [t0, t1] from [0, 1], bound by bound, and
// answers false as soon as it is empty; t0 and t1 never become NaN
// (std::max and std::min keep them against a NaN t) and every early answer
// is false, so a bound k that empties the interval by itself settles it:
// - p >= 0 (finite) and q <= 0: with p == 0 that is the clipping's own
//   false; with p > 0, t = q / p <= 0 (a quotient keeps its sign, however
//   rounded), so t1 <= 0 <= t0;
// - p < 0 (finite) and q <= p: -q >= -p > 0, and rounded division is
//   monotonic and 1 is exact, so t = q / p >= 1, and t0 >= 1 >= t1.
// The segment wholly to one side of r is one of these (for k = 0, both
// ends at or left of r.left: a rounded difference keeps the order, so
// a.x - left <= a.x - b.x). A NaN fails every comparison and is left to the
// clipping. And true when a lies inside r by 1e-100 from every side and no
// |p| exceeds 1e200: every t = q / p then has a magnitude of 1e-300 or more
// (never rounded to zero), negative where p < 0 (t0 stays 0) and positive
// where p > 0 (t1 stays above 0), so the interval never empties.
bool Crosses(const Rect& r, Point a, Point b) {
  const double inf = std::numeric_limits<double>::infinity();
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
  // The bounds across the segments first: a label's box is wide and low,
  // and most lines that miss it pass above or below.
  for (const int k : {3, 2, 1, 0}) {
    if (p[k] >= 0.0 && p[k] < inf && q[k] <= 0.0) return false;
    if (p[k] < 0.0 && p[k] > -inf && q[k] <= p[k]) return false;
  }
  bool inside = true;
  for (int k = 0; k < 4; ++k) inside = inside && q[k] >= 1e-100 && std::abs(p[k]) <= 1e200;
  return inside || CrossesLiteral(r, a, b);
}

// How far from its own place a label looks for room before a Must label
// searches the whole figure and any other is left out.
constexpr double ReachNear = 3.0 * LabelHeight;

// The unit vector along v, or fallback for a zero or undefined one.
Point Unit(Point v, Point fallback) {
  const double norm = std::hypot(v.x, v.y);
  if (!(norm > 0.0) || !std::isfinite(norm)) return fallback;
  return {v.x / norm, v.y / norm};
}

// How much nearer its own member's axis than any other a label's centre
// stands, page units, to count as beside its own member.
constexpr double OwnMargin = 2.0;
// Steps of a label moved along its member.
constexpr double SlideStep = 3.0;
// How far beyond its gap a label may stand from its target without a
// leader line.
constexpr double LeaderSlack = 4.0;

// The distance from p to a w x h box round centre.
double DistanceToBox(Point p, Point centre, double width, double height) {
  const double dx = std::max(std::abs(p.x - centre.x) - width / 2.0, 0.0);
  const double dy = std::max(std::abs(p.y - centre.y) - height / 2.0, 0.0);
  return std::hypot(dx, dy);
}

// The point of a w x h box round centre nearest to p: where a leader line
// from p meets the box.
Point NearestOnBox(Point p, Point centre, double width, double height) {
  return {std::clamp(p.x, centre.x - width / 2.0, centre.x + width / 2.0),
          std::clamp(p.y, centre.y - height / 2.0, centre.y + height / 2.0)};
}

// Whether segments ab and cd cross at a point inside both (touching ends
// and overlapping collinear segments do not cross).
bool SegmentsCross(Point a, Point b, Point c, Point d) {
  auto side = [](Point p, Point q, Point r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

// The distance from the centre of a w x h box to its edge along unit u.
double Reach(Point u, double width, double height) {
  return std::abs(u.x) * width / 2.0 + std::abs(u.y) * height / 2.0;
}

// From the point of a segment nearest to p to p: DistanceToSegment is its
// length.
Point OffsetFromSegment(Point p, const LabelBarrier& segment) {
  const double dx = segment.b.x - segment.a.x, dy = segment.b.y - segment.a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((p.x - segment.a.x) * dx + (p.y - segment.a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return {p.x - (segment.a.x + t * dx), p.y - (segment.a.y + t * dy)};
}

// The boxes and lines that a label's box may not meet, filed by the cells
// of a uniform grid over the figure, so that a box is tested only against
// those filed in the cells it covers. A box that overlaps another, or that
// a line crosses (Crosses is false for a line whose bounding box lies
// wholly to one side of the box, rounding and all), shares a cell with it:
// the answer is the one that testing everything gives. What has a
// coordinate that is not finite is tested always. Cross answers whether a
// segment passes through a box.
template <bool (*Cross)(const Rect&, Point, Point) = Crosses>
class Obstacles {
 public:
  Obstacles(double width, double height, double cellSize)
      : cell_(cellSize),
        perCell_(1.0 / cellSize),
        columns_(CellCount(width, cellSize)),
        rows_(CellCount(height, cellSize)),
        cells_(static_cast<std::size_t>(columns_) * rows_),
        words_((static_cast<std::size_t>(columns_) + 63) / 64),
        held_(words_ * rows_, 0) {}

  void Add(const Rect& r) {
    rects_.push_back(r);
    File({r.left, r.top, r.right, r.bottom}, Item{false, rects_.size() - 1});
  }

  void Add(const LabelBarrier& line) {
    lines_.push_back(line);
    File({std::min(line.a.x, line.b.x), std::min(line.a.y, line.b.y), std::max(line.a.x, line.b.x),
          std::max(line.a.y, line.b.y)},
         Item{true, lines_.size() - 1});
  }

  // Whether segment ab passes through the inside of a box filed here; the
  // lines filed are not looked at.
  bool BoxCrossedBy(Point a, Point b) const {
    const Rect bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    int x0, y0, x1, y1;
    if (!std::isfinite(cell_) || !CellsOf(bounds, x0, y0, x1, y1)) {
      for (const Rect& r : rects_) {
        if (Cross(r, a, b)) return true;
      }
      return false;
    }
    for (const Item& item : everywhere_) {
      if (!item.line && Cross(rects_[item.index], a, b)) return true;
    }
    return AnyFiled(x0, y0, x1, y1, [&](const Item& item) { return !item.line && Cross(rects_[item.index], a, b); });
  }

  // Whether near(k) holds for a line k filed here whose bounding box may
  // meet area: each such line is asked (some more than once), and others
  // may be.
  template <class Near>
  bool AnyLineNear(const Rect& area, Near near) const {
    int x0, y0, x1, y1;
    if (!std::isfinite(cell_) || !CellsOf(area, x0, y0, x1, y1) ||
        static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<double>(lines_.size())) {
      for (std::size_t k = 0; k < lines_.size(); ++k) {
        if (near(k)) return true;
      }
      return false;
    }
    for (const Item& item : everywhere_) {
      if (item.line && near(item.index)) return true;
    }
    return AnyFiled(x0, y0, x1, y1, [&](const Item& item) { return item.line && near(item.index); });
  }

  bool Meets(const Rect& box) const {
    if (!std::isfinite(cell_)) return MeetsAny(box);
    for (const Item& item : everywhere_) {
      if (Meets(box, item)) return true;
    }
    // The cell of the box's centre first: where the cells are small beside
    // the box, whatever is filed there meets it, and a crowded place is
    // found taken at the first test, before the cells of the whole box are
    // worked out. (A box not finite has its centre in some cell all the
    // same; what meets it there meets it.)
    const int xc = CellAt((box.left + box.right) / 2.0, columns_), yc = CellAt((box.top + box.bottom) / 2.0, rows_);
    for (const Item& item : cells_[static_cast<std::size_t>(yc) * columns_ + xc]) {
      if (Meets(box, item)) return true;
    }
    int x0, y0, x1, y1;
    if (!CellsOf(box, x0, y0, x1, y1)) return MeetsAny(box);
    return AnyFiled(x0, y0, x1, y1, [&](const Item& item) { return Meets(box, item); });
  }

 private:
  struct Item {
    bool line;
    std::size_t index;
  };

  // Whether test holds for an item filed in a cell of columns x0..x1 and
  // rows y0..y1; only the cells marked as holding something are looked at,
  // so that a box over many empty cells is answered in a few words.
  template <class Test>
  bool AnyFiled(int x0, int y0, int x1, int y1, Test test) const {
    const int first = x0 / 64, last = x1 / 64;
    for (int y = y0; y <= y1; ++y) {
      const std::uint64_t* row = &held_[static_cast<std::size_t>(y) * words_];
      for (int w = first; w <= last; ++w) {
        std::uint64_t bits = row[w];
        if (w == first) bits &= ~std::uint64_t{0} << (x0 % 64);
        if (w == last && x1 % 64 != 63) bits &= (std::uint64_t{1} << (x1 % 64 + 1)) - 1;
        while (bits != 0) {
          const int x = w * 64 + std::countr_zero(bits);
          bits &= bits - 1;
          for (const Item& item : cells_[static_cast<std::size_t>(y) * columns_ + x]) {
            if (test(item)) return true;
          }
        }
      }
    }
    return false;
  }

  static int CellCount(double length, double cellSize) {
    const double count = std::ceil(length / cellSize);
    return count >= 1.0 && count <= 4096.0 ? static_cast<int>(count) : 1;
  }

  // The cell of coordinate v, along an axis of count cells. Being
  // monotonic in v is all that the filing asks (what overlaps then shares a
  // cell), so a product stands for the slower quotient, and a truncation
  // for the floor.
  int CellAt(double v, int count) const {
    const double q = v * perCell_;
    if (!(q > 0.0)) return 0;
    return q < count ? static_cast<int>(q) : count - 1;
  }

  bool CellsOf(const Rect& r, int& x0, int& y0, int& x1, int& y1) const {
    if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) ||
        !std::isfinite(r.bottom)) {
      return false;
    }
    x0 = CellAt(r.left, columns_);
    x1 = CellAt(r.right, columns_);
    y0 = CellAt(r.top, rows_);
    y1 = CellAt(r.bottom, rows_);
    return true;
  }

  void File(const Rect& bounds, Item item) {
    int x0, y0, x1, y1;
    if (!CellsOf(bounds, x0, y0, x1, y1)) {
      everywhere_.push_back(item);
      return;
    }
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        cells_[static_cast<std::size_t>(y) * columns_ + x].push_back(item);
        held_[static_cast<std::size_t>(y) * words_ + x / 64] |= std::uint64_t{1} << (x % 64);
      }
    }
  }

  bool Meets(const Rect& box, const Item& item) const {
    return item.line ? Cross(box, lines_[item.index].a, lines_[item.index].b)
                     : Overlap(box, rects_[item.index]);
  }

  bool MeetsAny(const Rect& box) const {
    for (const Rect& r : rects_) {
      if (Overlap(box, r)) return true;
    }
    for (const LabelBarrier& line : lines_) {
      if (Cross(box, line.a, line.b)) return true;
    }
    return false;
  }

  double cell_;
  double perCell_;  // 1 / cell_
  int columns_;
  int rows_;
  std::vector<std::vector<Item>> cells_;
  std::size_t words_;                // of held_ per row of cells
  std::vector<std::uint64_t> held_;  // a bit per cell: whether anything is filed there
  std::vector<Item> everywhere_;
  std::vector<Rect> rects_;
  std::vector<LabelBarrier> lines_;
};

// The rings of places round a label's own place, nearest first: radius r
// and the number of places on it, the same for every label (a pass that
// reaches less uses the first rings).
struct Ring {
  double radius;
  int steps;
  std::size_t first;  // index of its first place in a label's sequence
};

std::vector<Ring> RingsWithin(double reach) {
  std::vector<Ring> rings;
  std::size_t first = 0;
  for (double r = 0.0; r <= reach; r += r < 4.0 * LabelHeight ? 5.0 : 12.0) {
    const int steps = r == 0.0 ? 1 : std::clamp(static_cast<int>(2.0 * std::numbers::pi * r / 8.0), 8, 96);
    rings.push_back({r, steps, first});
    first += static_cast<std::size_t>(steps);
  }
  return rings;
}

// The cosine and sine of the angle of every place of the rings, for a label
// whose direction away lies at angle start: the same numbers for every
// label with that start, so they are worked out once per start and figure.
class RingDirections {
 public:
  explicit RingDirections(const std::vector<Ring>& rings) : rings_(rings) {}

  // The directions of the places of the first ringCount rings.
  const std::vector<Point>& Of(double start, std::size_t ringCount) {
    std::uint64_t bits;  // the angle's bits: -0 and 0 give sines of either sign
    std::memcpy(&bits, &start, sizeof bits);
    std::vector<Point>& directions = byStart_[bits];
    for (std::size_t q = 0; q < ringCount; ++q) {
      const Ring& ring = rings_[q];
      if (ring.first + ring.steps <= directions.size()) continue;
      for (int k = 0; k < ring.steps; ++k) {
        // 0, +1, -1, +2, -2 ... steps round from the direction away.
        const int turn = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
        const double angle = start + 2.0 * std::numbers::pi * turn / ring.steps;
        directions.push_back({std::cos(angle), std::sin(angle)});
      }
    }
    return directions;
  }

 private:
  const std::vector<Ring>& rings_;
  std::unordered_map<std::uint64_t, std::vector<Point>> byStart_;
};

// StandsByItsMember's answer with the members' axes filed in a grid: a
// label stands by its own member unless another member's axis lies nearer
// than its own one's distance and the margin, and such an axis has its
// bounding box within that distance (and a page unit for rounding) of the
// label's centre.
class MemberAxes {
 public:
  MemberAxes(const Figure& figure, double cellSize) : axes_(figure.memberAxes), grid_(figure.width, figure.height, cellSize) {
    for (const LabelBarrier& axis : axes_) grid_.Add(axis);
  }

  bool StandsBy(const FigureLabel& label, Point p, double margin) const {
    if (label.member < 1 || static_cast<std::size_t>(label.member) > axes_.size()) return true;
    const std::size_t own = static_cast<std::size_t>(label.member) - 1;
    const double distance = DistanceToSegment(p, axes_[own]);
    if (!std::isfinite(distance)) return true;  // a member that cannot be drawn: nothing to stand by
    const double reach = distance + margin;
    const double r = reach + 1.0;
    return !grid_.AnyLineNear({p.x - r, p.y - r, p.x + r, p.y + r}, [&](std::size_t k) {
      return k != own && NearerThanSegment(p, axes_[k], reach);
    });
  }

 private:
  const std::vector<LabelBarrier>& axes_;
  Obstacles<> grid_;
};

// What is known of one place of a label's rings while that label is
// placed (nothing is added to the obstacles meanwhile, so each answer holds
// through every pass): -1 not yet asked, else 0 or 1.
struct PlaceAnswers {
  Point p;
  signed char free = -1;      // on the page and clear of every obstacle
  signed char ownSide = -1;   // beside its own member by OwnMargin
  signed char leader = -1;    // needs a leader line
  signed char clear = -1;     // its leader crosses no label and no leader
};

}  // namespace

double LabelTextWidth(std::string_view text) {
  double width = 4.0;
  for (std::size_t k = 0; k < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[k]);
    const std::size_t length = b < 0x80 ? 1 : (b >= 0xF0 ? 4 : (b >= 0xE0 ? 3 : 2));
    // Three-byte characters from U+3000 on (kana, CJK, full-width forms)
    // take a full em.
    const bool wide = length == 3 && b >= 0xE3;
    width += wide ? 11.0 : 6.3;
    k += length;
  }
  return width;
}

Point LeaderEnd(const FigureLabel& label) {
  return NearestOnBox(label.target, label.at, label.width, label.height);
}

bool SegmentCrossesBox(const KeepOut& box, Point a, Point b) {
  return Crosses({box.left, box.top, box.right, box.bottom}, a, b);
}

bool SegmentCrossesBoxLiteral(const KeepOut& box, Point a, Point b) {
  return CrossesLiteral({box.left, box.top, box.right, box.bottom}, a, b);
}

bool CrossesLabel(const FigureLabel& label, Point a, Point b) {
  return Crosses(BoxAt(label.at, label.width, label.height), a, b);
}

bool LabelsOverlap(const FigureLabel& a, const FigureLabel& b) {
  return Overlap(BoxAt(a.at, a.width, a.height), BoxAt(b.at, b.width, b.height));
}

void PlaceLabels(Figure& figure) { PlaceLabels(figure, LabelCellSizeFor(figure)); }

double LabelCellSizeFor(const Figure& figure) {
  const double count = static_cast<double>(figure.barriers.size() + figure.keepOuts.size() + figure.memberAxes.size());
  const double area = figure.width * figure.height;
  if (!(count > 0.0) || !(area > 0.0) || !std::isfinite(area)) return LabelCellSize;
  // About four obstacles to a cell, but never so small that a line is
  // filed in many more cells than there are obstacles, nor that a grid
  // has more than 4,096 cells a side (Obstacles falls back to one cell).
  double size = std::clamp(2.0 * std::sqrt(area / count), 3.0, LabelCellSize);
  size = std::max(size, std::max(figure.width, figure.height) / 4096.0);
  auto cellsFiled = [&](double cell) {
    double cells = 0.0;
    for (const auto* lines : {&figure.barriers, &figure.memberAxes}) {
      for (const LabelBarrier& line : *lines) {
        const double w = std::abs(line.b.x - line.a.x) / cell + 2.0, h = std::abs(line.b.y - line.a.y) / cell + 2.0;
        if (std::isfinite(w) && std::isfinite(h)) cells += w * h;
      }
    }
    return cells;
  };
  while (size < LabelCellSize && cellsFiled(size) > 16.0 * count) size = std::min(2.0 * size, LabelCellSize);
  return size;
}

double DistanceToSegment(Point p, const LabelBarrier& segment) {
  const Point offset = OffsetFromSegment(p, segment);
  return std::hypot(offset.x, offset.y);
}

// std::hypot is asked only where the sum of squares (off by a few units in
// the last place, far less than the millionth allowed here) leaves the
// answer in doubt.
bool NearerThanSegment(Point p, const LabelBarrier& segment, double reach) {
  const Point offset = OffsetFromSegment(p, segment);
  if (reach >= 1e-3 && reach <= 1e100) {
    const double square = offset.x * offset.x + offset.y * offset.y;
    const double reach2 = reach * reach;
    if (square > reach2 * (1.0 + 1e-6)) return false;
    if (square < reach2 * (1.0 - 1e-6)) return true;
  }
  return std::hypot(offset.x, offset.y) < reach;
}

int NearestMember(const Figure& figure, Point p, int except) {
  int nearest = 0;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < figure.memberAxes.size(); ++k) {
    const int m = static_cast<int>(k) + 1;
    if (m == except) continue;
    const double d = DistanceToSegment(p, figure.memberAxes[k]);
    if (d < best) {
      best = d;
      nearest = m;
    }
  }
  return nearest;
}

bool StandsByItsMember(const Figure& figure, const FigureLabel& label, Point p, double margin) {
  if (label.member < 1 || static_cast<std::size_t>(label.member) > figure.memberAxes.size()) return true;
  const double own = DistanceToSegment(p, figure.memberAxes[static_cast<std::size_t>(label.member) - 1]);
  if (!std::isfinite(own)) return true;  // a member that cannot be drawn: nothing to stand by
  const int other = NearestMember(figure, p, label.member);
  return other == 0 ||
         own + margin <= DistanceToSegment(p, figure.memberAxes[static_cast<std::size_t>(other) - 1]);
}

void PlaceLabelsLiteral(Figure& figure) {
  Obstacles<CrossesLiteral> taken(figure.width, figure.height, std::numeric_limits<double>::infinity());
  // The boxes of the labels shown so far and their leader lines: a leader
  // crosses neither.
  std::vector<Rect> labelBoxes;
  std::vector<LabelBarrier> leaders;
  for (const KeepOut& k : figure.keepOuts) taken.Add(Rect{k.left, k.top, k.right, k.bottom});
  for (const LabelBarrier& line : figure.barriers) taken.Add(line);
  for (FigureLabel& label : figure.labels) {
    label.width = LabelTextWidth(label.text);
    label.height = LabelHeight;
    label.shown = false;
    label.leader = false;
    if (label.kind == LabelKind::Note || label.kind == LabelKind::Dimension) {
      label.shown = true;
      taken.Add(BoxAt(label.at, label.width, label.height));
      labelBoxes.push_back(BoxAt(label.at, label.width, label.height));
    }
  }
  std::vector<std::size_t> order(figure.labels.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return figure.labels[x].priority < figure.labels[y].priority;
  });

  const Rect page{0.0, 0.0, figure.width, figure.height};
  auto free = [&](const Rect& r) {
    if (r.left < page.left || r.top < page.top || r.right > page.right || r.bottom > page.bottom) {
      return false;
    }
    return !taken.Meets(r);
  };

  for (std::size_t index : order) {
    FigureLabel& label = figure.labels[index];
    if (label.kind == LabelKind::Note || label.kind == LabelKind::Dimension) continue;
    const Point u = Unit(label.away, {0.0, -1.0});
    auto besideTarget = [&](Point direction) {
      const double off = label.gap + Reach(direction, label.width, label.height);
      return Point{label.target.x + direction.x * off, label.target.y + direction.y * off};
    };
    auto fits = [&](Point p, bool ownSide) {
      return free(BoxAt(p, label.width, label.height)) &&
             (!ownSide || StandsByItsMember(figure, label, p, OwnMargin));
    };
    bool placed = false;
    bool slid = false;
    Point own = besideTarget(u);
    Point at = own;
    // A value at a member's end: beside its member, just inside the joint,
    // on its own side first; moved along the member while the place is
    // taken or nearer another member.
    const Point along = Unit(label.along, {0.0, 0.0});
    if (label.slide > 0.0 && (along.x != 0.0 || along.y != 0.0)) {
      const double in = Reach(along, label.width, label.height);
      own = {besideTarget(u).x + along.x * in, besideTarget(u).y + along.y * in};
      at = own;
      for (double t = 0.0; t <= label.slide && !placed; t += SlideStep) {
        for (const double side : {1.0, -1.0}) {
          const Point beside = besideTarget({side * u.x, side * u.y});
          const Point p{beside.x + along.x * (in + t), beside.y + along.y * (in + t)};
          if (fits(p, true)) {
            at = p;
            placed = slid = true;
            break;
          }
        }
      }
    }
    // A place off the target, or nearer another member than its own, needs a
    // leader line; one slid along its own member beside it reads as
    // belonging there. A leader may not cross a label or another leader.
    auto needsLeader = [&](Point p) {
      return DistanceToBox(label.target, p, label.width, label.height) > label.gap + LeaderSlack ||
             !StandsByItsMember(figure, label, p, 0.0);
    };
    auto leaderClear = [&](Point p) {
      const Point end = NearestOnBox(label.target, p, label.width, label.height);
      for (const Rect& box : labelBoxes) {
        if (CrossesLiteral(box, label.target, end)) return false;
      }
      for (const LabelBarrier& leader : leaders) {
        if (SegmentsCross(leader.a, leader.b, label.target, end)) return false;
      }
      return true;
    };
    // Rings round the own place: first beside its own member on the side
    // away from the target, then anywhere near with a leader; a Must label
    // that finds nothing there searches the whole figure alike, and at the
    // last lets its leader cross.
    struct Pass {
      bool whole, halfPlane, owned, crossing;
    };
    static constexpr Pass Passes[] = {{false, true, true, false},
                                      {false, false, false, false},
                                      {true, false, true, false},
                                      {true, false, false, false},
                                      {true, false, false, true}};
    const bool must = label.priority == MustPriority;
    const double start = std::atan2(u.y, u.x);
    for (int pass = 0; pass < (must ? 5 : 2) && !placed; ++pass) {
      const Pass& rule = Passes[pass];
      const double reach = rule.whole ? std::max(figure.width, figure.height) : ReachNear;
      for (double r = 0.0; r <= reach && !placed; r += r < 4.0 * LabelHeight ? 5.0 : 12.0) {
        const int steps =
            r == 0.0 ? 1 : std::clamp(static_cast<int>(2.0 * std::numbers::pi * r / 8.0), 8, 96);
        for (int k = 0; k < steps && !placed; ++k) {
          // 0, +1, -1, +2, -2 ... steps round from the direction away.
          const int turn = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
          const double angle = start + 2.0 * std::numbers::pi * turn / steps;
          const Point p{own.x + r * std::cos(angle), own.y + r * std::sin(angle)};
          if (rule.halfPlane && (p.x - label.target.x) * u.x + (p.y - label.target.y) * u.y < 0.0) continue;
          if (!fits(p, rule.owned)) continue;
          if (!rule.crossing && needsLeader(p) && !leaderClear(p)) continue;
          at = p;
          placed = true;
        }
      }
    }
    if (!placed && !must) {
      if (label.kind == LabelKind::EndValue) ++figure.valuesInTablesOnly;
      continue;
    }
    label.shown = true;
    label.at = at;
    label.leader = !slid && needsLeader(at);
    if (label.leader) {
      const LabelBarrier leader{label.target, NearestOnBox(label.target, at, label.width, label.height)};
      leaders.push_back(leader);
      taken.Add(leader);
    }
    labelBoxes.push_back(BoxAt(at, label.width, label.height));
    taken.Add(BoxAt(at, label.width, label.height));
  }
}

// PlaceLabelsLiteral's placement, found with less work: obstacles and the
// labels' boxes filed in grids, the directions of the places round a label
// worked out once per direction away, and what is known of each place kept
// from one pass to the next.
void PlaceLabels(Figure& figure, double cellSize) {
  Obstacles<> taken(figure.width, figure.height, cellSize);
  // The boxes of the labels shown so far and their leader lines: a leader
  // crosses neither.
  Obstacles<> labelBoxes(figure.width, figure.height, cellSize);
  const MemberAxes axes(figure, cellSize);
  std::vector<LabelBarrier> leaders;
  for (const KeepOut& k : figure.keepOuts) taken.Add(Rect{k.left, k.top, k.right, k.bottom});
  for (const LabelBarrier& line : figure.barriers) taken.Add(line);
  for (FigureLabel& label : figure.labels) {
    label.width = LabelTextWidth(label.text);
    label.height = LabelHeight;
    label.shown = false;
    label.leader = false;
    if (label.kind == LabelKind::Note || label.kind == LabelKind::Dimension) {
      label.shown = true;
      taken.Add(BoxAt(label.at, label.width, label.height));
      labelBoxes.Add(BoxAt(label.at, label.width, label.height));
    }
  }
  std::vector<std::size_t> order(figure.labels.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return figure.labels[x].priority < figure.labels[y].priority;
  });

  const Rect page{0.0, 0.0, figure.width, figure.height};
  auto free = [&](const Rect& r) {
    if (r.left < page.left || r.top < page.top || r.right > page.right || r.bottom > page.bottom) {
      return false;
    }
    return !taken.Meets(r);
  };
  const double wholeReach = std::max(figure.width, figure.height);
  const std::vector<Ring> rings = RingsWithin(std::max(wholeReach, ReachNear));
  auto ringsWithin = [&](double reach) {
    std::size_t count = 0;
    while (count < rings.size() && rings[count].radius <= reach) ++count;
    return count;
  };
  const std::size_t nearRings = ringsWithin(ReachNear);
  const std::size_t wholeRings = ringsWithin(wholeReach);
  RingDirections directions(rings);
  std::vector<PlaceAnswers> places;
  std::vector<std::size_t> freePlaces;

  for (std::size_t index : order) {
    FigureLabel& label = figure.labels[index];
    if (label.kind == LabelKind::Note || label.kind == LabelKind::Dimension) continue;
    const Point u = Unit(label.away, {0.0, -1.0});
    auto besideTarget = [&](Point direction) {
      const double off = label.gap + Reach(direction, label.width, label.height);
      return Point{label.target.x + direction.x * off, label.target.y + direction.y * off};
    };
    auto fits = [&](Point p, bool ownSide) {
      return free(BoxAt(p, label.width, label.height)) &&
             (!ownSide || axes.StandsBy(label, p, OwnMargin));
    };
    bool placed = false;
    bool slid = false;
    Point own = besideTarget(u);
    Point at = own;
    // A value at a member's end: beside its member, just inside the joint,
    // on its own side first; moved along the member while the place is
    // taken or nearer another member.
    const Point along = Unit(label.along, {0.0, 0.0});
    if (label.slide > 0.0 && (along.x != 0.0 || along.y != 0.0)) {
      const double in = Reach(along, label.width, label.height);
      own = {besideTarget(u).x + along.x * in, besideTarget(u).y + along.y * in};
      at = own;
      for (double t = 0.0; t <= label.slide && !placed; t += SlideStep) {
        for (const double side : {1.0, -1.0}) {
          const Point beside = besideTarget({side * u.x, side * u.y});
          const Point p{beside.x + along.x * (in + t), beside.y + along.y * (in + t)};
          if (fits(p, true)) {
            at = p;
            placed = slid = true;
            break;
          }
        }
      }
    }
    // A place off the target, or nearer another member than its own, needs a
    // leader line; one slid along its own member beside it reads as
    // belonging there. A leader may not cross a label or another leader.
    auto needsLeader = [&](Point p) {
      return DistanceToBox(label.target, p, label.width, label.height) > label.gap + LeaderSlack ||
             !axes.StandsBy(label, p, 0.0);
    };
    auto leaderClear = [&](Point p) {
      const Point end = NearestOnBox(label.target, p, label.width, label.height);
      if (labelBoxes.BoxCrossedBy(label.target, end)) return false;
      for (const LabelBarrier& leader : leaders) {
        if (SegmentsCross(leader.a, leader.b, label.target, end)) return false;
      }
      return true;
    };
    auto ask = [](signed char& answer, auto question) {
      if (answer < 0) answer = question() ? 1 : 0;
      return answer == 1;
    };
    // Rings round the own place: first beside its own member on the side
    // away from the target, then anywhere near with a leader; a Must label
    // that finds nothing there searches the whole figure alike, and at the
    // last lets its leader cross.
    struct Pass {
      bool whole, halfPlane, owned, crossing;
    };
    static constexpr Pass Passes[] = {{false, true, true, false},
                                      {false, false, false, false},
                                      {true, false, true, false},
                                      {true, false, false, false},
                                      {true, false, false, true}};
    const bool must = label.priority == MustPriority;
    const double start = std::atan2(u.y, u.x);
    // Whether place i meets the pass's rules; each answer is asked once.
    auto tryPlace = [&](std::size_t i, const Pass& rule) {
      PlaceAnswers& place = places[i];
      const Point p = place.p;
      if (rule.halfPlane && (p.x - label.target.x) * u.x + (p.y - label.target.y) * u.y < 0.0) return false;
      if (!ask(place.free, [&] { return free(BoxAt(p, label.width, label.height)); })) return false;
      if (rule.owned && !ask(place.ownSide, [&] { return axes.StandsBy(label, p, OwnMargin); })) return false;
      if (!rule.crossing && ask(place.leader, [&] { return needsLeader(p); }) &&
          !ask(place.clear, [&] { return leaderClear(p); })) {
        return false;
      }
      at = p;
      return true;
    };
    places.clear();
    // Once a pass over the whole figure has asked every place whether it is
    // free, the later passes look at the free places alone, in their order.
    bool everyPlaceAsked = false;
    for (int pass = 0; pass < (must ? 5 : 2) && !placed; ++pass) {
      const Pass& rule = Passes[pass];
      if (everyPlaceAsked) {
        for (std::size_t k = 0; k < freePlaces.size() && !placed; ++k) placed = tryPlace(freePlaces[k], rule);
        continue;
      }
      const std::size_t ringCount = rule.whole ? wholeRings : nearRings;
      const std::vector<Point>& unit = directions.Of(start, ringCount);
      for (std::size_t q = 0; q < ringCount && !placed; ++q) {
        const Ring& ring = rings[q];
        for (int k = 0; k < ring.steps && !placed; ++k) {
          const std::size_t i = ring.first + static_cast<std::size_t>(k);
          if (i == places.size()) {
            places.push_back({{own.x + ring.radius * unit[i].x, own.y + ring.radius * unit[i].y}});
          }
          placed = tryPlace(i, rule);
        }
      }
      if (!placed && rule.whole && !rule.halfPlane) {
        freePlaces.clear();
        for (std::size_t i = 0; i < places.size(); ++i) {
          if (places[i].free == 1) freePlaces.push_back(i);
        }
        everyPlaceAsked = true;
      }
    }
    if (!placed && !must) {
      if (label.kind == LabelKind::EndValue) ++figure.valuesInTablesOnly;
      continue;
    }
    label.shown = true;
    label.at = at;
    label.leader = !slid && needsLeader(at);
    if (label.leader) {
      const LabelBarrier leader{label.target, NearestOnBox(label.target, at, label.width, label.height)};
      leaders.push_back(leader);
      taken.Add(leader);
    }
    labelBoxes.Add(BoxAt(at, label.width, label.height));
    taken.Add(BoxAt(at, label.width, label.height));
  }
}

}  // namespace planeframe
