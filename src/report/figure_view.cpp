/*
 * Turns a model's geometry into page geometry, and cuts a figure too tall for one page into bands.
 * The box of the nodes gives a view (scale, origin, size), and everything after it places nodes
 * and members through that view, so shapes, labels and cuts agree on one mapping. The cuts are
 * chosen between node levels and stored in the figure before its labels are placed; splitting
 * comes last and only sorts finished shapes and labels into windows. Nodes and members are
 * numbered from 1 throughout.
 */
#include "report/figure_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace planeframe {

// The first finite point sets both bounds. Without that, the zeros the box starts with would pull
// the origin into a frame that lies far from it.
void FrameBox::Add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!any) {
    minX = maxX = x;
    minY = maxY = y;
    any = true;
    return;
  }
  minX = std::min(minX, x);
  maxX = std::max(maxX, x);
  minY = std::min(minY, y);
  maxY = std::max(maxY, y);
}

FrameBox NodeBox(const ModelStore& s) {
  FrameBox box;
  for (int n = 1; n <= s.NodeCount; ++n) box.Add(s.NodeX(n), s.NodeY(n));
  return box;
}

// Half the strip kept free of labels along a band cut.
constexpr double LabelHeightForBands = 9.0;

// The smaller of the two ratios wins, so the box fits both ways. A box of 6 m by 3 m with margin
// 90 and limits 520 by 160 gives min(86.7, 53.3) = 53.3 units per m and a figure of 500 by 340. A
// box without extent in one direction is scaled by the other, and a single point keeps scale 1.
FigureView FitView(const FrameBox& box, double margin, double maxWidth, double maxHeight) {
  const double spanX = box.maxX - box.minX;
  const double spanY = box.maxY - box.minY;
  double scale = 1.0;
  if (spanX > 0.0 && spanY > 0.0) {
    scale = std::min(maxWidth / spanX, maxHeight / spanY);
  } else if (spanX > 0.0) {
    scale = maxWidth / spanX;
  } else if (spanY > 0.0) {
    scale = maxHeight / spanY;
  }
  if (!std::isfinite(scale) || scale <= 0.0) scale = 1.0;
  FigureView view;
  view.scale = scale;
  view.width = std::max(spanX * scale, 0.0) + 2.0 * margin;
  view.height = std::max(spanY * scale, 0.0) + 2.0 * margin;
  view.originX = margin - box.minX * scale;
  // Page y runs down, so the origin is set from the highest node, which then lands exactly margin
  // below the figure's top.
  view.originY = margin + box.maxY * scale;
  // A flat beam has no height to divide by; 1e9 makes it count as wide in FigureShapeStyle, while
  // a single point counts as square.
  view.frameAspect = spanY > 0.0 ? spanX / spanY : (spanX > 0.0 ? 1e9 : 1.0);
  return view;
}

// A typical length of 0 switches the legible-length rule off, so the height for two figures to a
// page decides.
FigureView FrameView(const FrameBox& box, double margin) { return FrameView(box, margin, 0.0); }

// Members without a positive finite length are left out. With an even count the upper of the two
// middle lengths is taken: 2, 3, 4, 6 gives 4. The result 0 means that no length is known.
double MedianMemberLength(const ModelStore& s) {
  std::vector<double> lengths;
  for (int m = 1; m <= s.MemberCount; ++m) {
    const double dx = s.NodeX(s.MemberNodes(2, m)) - s.NodeX(s.MemberNodes(1, m));
    const double dy = s.NodeY(s.MemberNodes(2, m)) - s.NodeY(s.MemberNodes(1, m));
    const double length = std::hypot(dx, dy);
    if (length > 0.0 && std::isfinite(length)) lengths.push_back(length);
  }
  if (lengths.empty()) return 0.0;
  std::sort(lengths.begin(), lengths.end());
  return lengths[lengths.size() / 2];
}

FigureView FrameView(const FrameBox& box, double margin, double typicalLength) {
  // A4 portrait prints 703 px (186 mm) wide at full size; two figures of
  // PairHeight, with their headings and captions, fill an A4 page.
  constexpr double PageWidth = 700.0;
  constexpr double PairHeight = 340.0;
  constexpr double LegibleMember = 90.0;
  constexpr double TallestFigure = 3600.0;
  const double spanX = box.maxX - box.minX;
  const double spanY = box.maxY - box.minY;
  const double inf = std::numeric_limits<double>::infinity();
  const double wide = spanX > 0.0 ? (PageWidth - 2.0 * margin) / spanX : inf;
  const double pair = spanY > 0.0 ? (PairHeight - 2.0 * margin) / spanY : inf;
  const double tallest = spanY > 0.0 ? (TallestFigure - 2.0 * margin) / spanY : inf;
  const double legible = typicalLength > 0.0 ? LegibleMember / typicalLength : 0.0;
  // The legible length may raise the scale above what the pair height allows, but never above the
  // page width or the tallest figure. With margin 90, a frame 6 m wide and 30 m high with 3 m
  // members has wide 86.7, tallest 114, pair 5.3 and legible 30, so the scale is 30 and the figure
  // 1080 high, which BandCuts then cuts.
  const double scale = std::min({wide, tallest, std::max(pair, legible)});
  // Limits of scale times span make FitView arrive at this same scale. A box without any extent
  // leaves the scale infinite and takes the plain limits instead.
  FigureView view = std::isfinite(scale) && scale > 0.0
                        ? FitView(box, margin, scale * spanX, scale * spanY)
                        : FitView(box, margin, PageWidth - 2.0 * margin, PairHeight - 2.0 * margin);
  // Room beside a narrow frame for its labels.
  constexpr double MinWidth = 380.0;
  // Half of the added width goes into the origin, which keeps the frame centred.
  if (view.width < MinWidth) {
    view.originX += (MinWidth - view.width) / 2.0;
    view.width = MinWidth;
  }
  return view;
}

std::vector<double> BandCuts(const ModelStore& s, const FigureView& view, double figureHeight,
                             const std::vector<std::pair<double, double>>& taken) {
  std::vector<double> cuts;
  if (!(figureHeight > MaxBandHeight)) return cuts;
  // The middles between the levels of the nodes, top down.
  std::vector<double> levels;
  for (int n = 1; n <= s.NodeCount; ++n) {
    const double y = NodeAt(s, view, n).y;
    if (std::isfinite(y)) levels.push_back(y);
  }
  std::sort(levels.begin(), levels.end());
  // A cut is clear when its strip, LabelHeightForBands to either side, overlaps no taken range;
  // touching one is allowed.
  auto clear = [&](double y) {
    for (const auto& [top, bottom] : taken) {
      if (y + LabelHeightForBands > top && y - LabelHeightForBands < bottom) return false;
    }
    return true;
  };
  std::vector<double> middles;
  for (std::size_t k = 1; k < levels.size(); ++k) {
    // The list holds one level per node, so nodes of one floor repeat it; gaps of up to one page
    // unit are no storey.
    if (levels[k] - levels[k - 1] <= 1.0) continue;
    // The middle is tried first, then places further off it: between levels 100 and 200 these are
    // 150, 135, 165, 125 and 175. A storey with none of them clear offers no cut.
    for (double share : {0.5, 0.35, 0.65, 0.25, 0.75}) {
      const double y = levels[k - 1] + share * (levels[k] - levels[k - 1]);
      if (clear(y)) {
        middles.push_back(y);
        break;
      }
    }
  }
  // As many bands as the height needs, of about equal height: each cut at
  // the storey's middle nearest its share of the height, within a band's
  // reach of the cut before.
  const int count = static_cast<int>(std::ceil(figureHeight / MaxBandHeight));
  double top = 0.0;
  for (int k = 1; k < count && figureHeight - top > MaxBandHeight; ++k) {
    const double ideal = figureHeight * k / count;
    double cut = top + MaxBandHeight;  // a storey taller than a band: cut anyhow
    double best = std::numeric_limits<double>::infinity();
    for (double middle : middles) {
      if (middle > top + LabelHeightForBands && middle <= top + MaxBandHeight && std::abs(middle - ideal) < best) {
        best = std::abs(middle - ideal);
        cut = middle;
      }
    }
    cuts.push_back(cut);
    top = cut;
  }
  // Cuts made well short of a band's reach can leave too much below the last one. At height 1700
  // with 600 as the only middle, 1100 remains, so another cut follows at 1460, whatever stands
  // there.
  while (figureHeight - top > MaxBandHeight) {
    top += MaxBandHeight;
    cuts.push_back(top);
  }
  return cuts;
}

// Call this once Note and Dimension labels have their final place and before PlaceLabels: those
// two kinds are set by the figure's builder and cannot give way to a cut, while the others are
// still to be placed and are kept off by the strips added here.
void ReserveBandCuts(Figure& figure, const ModelStore& s, const FigureView& view) {
  std::vector<std::pair<double, double>> taken;
  for (const FigureLabel& label : figure.labels) {
    if (label.kind == LabelKind::Note || label.kind == LabelKind::Dimension) {
      const double half = LabelHeightForBands;  // a label's half height and a little
      taken.push_back({label.at.y - half, label.at.y + half});
    }
  }
  figure.bandCuts = BandCuts(s, view, figure.height, taken);
  figure.bandLevels.clear();
  if (figure.bandCuts.empty()) return;
  const FrameBox box = NodeBox(s);
  figure.bandLevels.push_back(box.maxY);
  // The inverse of FigureView::At for y. With the frame's top and bottom at the ends, band k,
  // counted from 1, lies between bandLevels[k - 1] and bandLevels[k].
  for (double cut : figure.bandCuts) figure.bandLevels.push_back((view.originY - cut) / view.scale);
  figure.bandLevels.push_back(box.minY);
  for (double cut : figure.bandCuts) {
    figure.keepOuts.push_back({-1.0, cut - LabelHeightForBands, figure.width + 1.0, cut + LabelHeightForBands});
  }
}

// Coordinates stay those of the whole figure; only viewTop and height differ. Cuts, barriers and
// keep-outs are not carried over, so labels must be placed before splitting.
std::vector<Figure> SplitIntoBands(const Figure& figure) {
  if (figure.bandCuts.empty()) return {figure};
  std::vector<double> edges{0.0};
  for (double cut : figure.bandCuts) edges.push_back(cut);
  edges.push_back(figure.height);
  std::vector<Figure> bands;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const double top = edges[k], bottom = edges[k + 1];
    Figure band;
    band.width = figure.width;
    band.viewTop = top;
    band.height = bottom - top;
    band.title = figure.title;
    band.style = figure.style;
    band.groupStyle = figure.groupStyle;
    band.layered = figure.layered;
    band.band = static_cast<int>(k) + 1;
    band.bandLevels = figure.bandLevels;
    band.bands = static_cast<int>(edges.size()) - 1;
    band.valuesInTablesOnly = figure.valuesInTablesOnly;
    band.memberAxes = figure.memberAxes;
    for (const Shape& shape : figure.shapes) {
      double high = std::numeric_limits<double>::infinity(), low = -high;
      for (const Point& p : shape.points) {
        high = std::min(high, p.y - shape.radius);
        low = std::max(low, p.y + shape.radius);
      }
      // A shape that crosses a cut goes into both bands, and each window shows its part.
      if (low >= top && high <= bottom) band.shapes.push_back(shape);
    }
    for (const FigureLabel& label : figure.labels) {
      // The lower bound is included and the upper is not, so a label exactly on a cut appears
      // once, in the band below.
      if (label.at.y >= top && label.at.y < bottom) band.labels.push_back(label);
    }
    bands.push_back(std::move(band));
  }
  return bands;
}

// The blank in front lets callers append the result to a style class, as in "frame wide".
const char* FigureShapeStyle(const FigureView& view) {
  return view.width >= 700.0 && view.frameAspect >= 2.0 ? " wide" : "";
}

Point NodeAt(const ModelStore& s, const FigureView& view, int n) {
  return view.At(s.NodeX(n), s.NodeY(n));
}

Point PageDirection(const ModelStore& s, const FigureView& view, int m) {
  const Point a = NodeAt(s, view, s.MemberNodes(1, m));
  const Point b = NodeAt(s, view, s.MemberNodes(2, m));
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (!(length > 0.0) || !std::isfinite(length)) return {1.0, 0.0};
  return {(b.x - a.x) / length, (b.y - a.y) / length};
}

// Directions are reversed for members that end at n, so each points away from the node. The sum is
// not a unit vector: it nearly vanishes where a run goes straight through, and callers must allow
// for that.
Point FrameSide(const ModelStore& s, const FigureView& view, int n) {
  Point sum{0.0, 0.0};
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point d = PageDirection(s, view, m);
    if (s.MemberNodes(1, m) == n) {
      sum.x += d.x;
      sum.y += d.y;
    } else if (s.MemberNodes(2, m) == n) {
      sum.x -= d.x;
      sum.y -= d.y;
    }
  }
  return sum;
}

bool ValidNode(const ModelStore& s, int n) { return n >= 1 && n <= s.NodeCount; }

int NumberingStep(const ModelStore& s, const FigureView& view, bool everyNumber) {
  if (everyNumber) return 1;
  // Room for a number is about two labels' height along a member.
  constexpr double Room = 28.0;
  double shortest = std::numeric_limits<double>::infinity();
  for (int m = 1; m <= s.MemberCount; ++m) {
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length > 0.0) shortest = std::min(shortest, length);
  }
  // The shortest drawable member decides for the whole frame. At 10 units, five members give 50
  // and the step is 5; at 5 units they give only 25, less than Room, and the step is 10. Without
  // members the length stays infinite and every number is written.
  if (!(shortest < Room)) return 1;
  return 5.0 * shortest >= Room ? 5 : 10;
}

// For 23 numbers and step 5 this picks 1, 5, 10, 15, 20 and 23.
bool NumberedAt(int number, int count, int step) {
  return step <= 1 || number == 1 || number == count || number % step == 0;
}

void AddNumberLabels(Figure& f, const ModelStore& s, const FigureView& view, bool everyNumber, bool nodes) {
  // Below the values, which a reader came for; above nothing else.
  constexpr int NumberPriority = 3;
  const int step = NumberingStep(s, view, everyNumber);
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (!NumberedAt(m, s.MemberCount, step)) continue;
    const Point a = NodeAt(s, view, s.MemberNodes(1, m));
    const Point b = NodeAt(s, view, s.MemberNodes(2, m));
    const Point d = PageDirection(s, view, m);
    // Above a beam, right of a column, whichever way it was typed.
    Point away{d.y, -d.x};
    // A beam typed leftwards has d = (-1, 0) and a normal pointing down, which is turned up; a
    // column typed upwards has d = (0, -1) and a normal pointing left, which is turned right.
    if (away.y > 0.0 || (away.y == 0.0 && away.x < 0.0)) away = {-away.x, -away.y};
    FigureLabel label;
    label.text = std::to_string(m);
    label.kind = LabelKind::MemberNumber;
    label.member = m;
    label.anchor = label.target = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    label.away = away;
    label.gap = 2.0;
    label.priority = NumberPriority;
    label.style = "small member-number-text";
    f.labels.push_back(std::move(label));
  }
  if (!nodes) return;
  for (int n = 1; n <= s.NodeCount; ++n) {
    if (!NumberedAt(n, s.NodeCount, step)) continue;
    FigureLabel label;
    label.text = std::to_string(n);
    label.kind = LabelKind::NodeNumber;
    label.node = n;
    label.anchor = label.target = NodeAt(s, view, n);
    label.away = {-0.6, -0.8};
    label.gap = 3.0;
    label.priority = NumberPriority;
    label.style = "small node-number";
    f.labels.push_back(std::move(label));
  }
}

// No member is skipped, not even one without length, because Figure::memberAxes is read with
// member m at index m - 1.
std::vector<LabelBarrier> MemberBarriers(const ModelStore& s, const FigureView& view) {
  std::vector<LabelBarrier> barriers;
  for (int m = 1; m <= s.MemberCount; ++m) {
    barriers.push_back({NodeAt(s, view, s.MemberNodes(1, m)), NodeAt(s, view, s.MemberNodes(2, m))});
  }
  return barriers;
}

}  // namespace planeframe
