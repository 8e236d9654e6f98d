#include "report/figure_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace planeframe {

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
  view.originY = margin + box.maxY * scale;
  view.frameAspect = spanY > 0.0 ? spanX / spanY : (spanX > 0.0 ? 1e9 : 1.0);
  return view;
}

FigureView FrameView(const FrameBox& box, double margin) {
  // A4 portrait holds a figure 720 units wide at about 8 pt type; a tall
  // frame gets a tall figure of its own proportions, no wider than it needs.
  constexpr double PageWidth = 720.0;
  constexpr double MaxFigureHeight = 1300.0;
  FigureView view = FitView(box, margin, PageWidth - 2.0 * margin, MaxFigureHeight - 2.0 * margin);
  // Room beside a narrow frame for its labels.
  constexpr double MinWidth = 380.0;
  if (view.width < MinWidth) {
    view.originX += (MinWidth - view.width) / 2.0;
    view.width = MinWidth;
  }
  return view;
}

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
  if (!(shortest < Room)) return 1;
  return 5.0 * shortest >= Room ? 5 : 10;
}

bool NumberedAt(int number, int count, int step) {
  return step <= 1 || number == 1 || number == count || number % step == 0;
}

std::vector<LabelBarrier> MemberBarriers(const ModelStore& s, const FigureView& view) {
  std::vector<LabelBarrier> barriers;
  for (int m = 1; m <= s.MemberCount; ++m) {
    barriers.push_back({NodeAt(s, view, s.MemberNodes(1, m)), NodeAt(s, view, s.MemberNodes(2, m))});
  }
  return barriers;
}

}  // namespace planeframe
