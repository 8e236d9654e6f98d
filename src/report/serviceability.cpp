/*
 * Measures how far the beams of a solved model bend and how far its storeys lean sideways. The
 * beam search samples each near-horizontal member's deflection across its axis, subtracts a
 * reference line and keeps the worst ratio to length. The drift search runs on plain arrays of
 * coordinates, sway and member ends, which the model overload fills first. Both read
 * displacements, so the solution must come before them.
 */
#include "report/serviceability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/member_geometry.h"
#include "report/member_curves.h"
#include "report/text_format.h"

namespace planeframe {
namespace {

// Stations along a beam at which its deflection is measured.
constexpr int DeflectionStations = 100;

// Whether node n is a free tip: one member meets it and nothing holds it.
bool FreeTip(const ModelStore& s, int n) {
  // Counts member ends, not nodes, so a tip has exactly one end on it and all three freedoms
  // unrestrained.
  int members = 0;
  for (int m = 1; m <= s.MemberCount; ++m) {
    members += (s.MemberNodes(1, m) == n ? 1 : 0) + (s.MemberNodes(2, m) == n ? 1 : 0);
  }
  return members == 1 && s.NodeFix(1, n) == 0 && s.NodeFix(2, n) == 0 && s.NodeFix(3, n) == 0;
}

}  // namespace

BeamDeflection FindLargestBeamDeflection(const ModelStore& s) {
  BeamDeflection worst;
  double worstRatio = 0.0;
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberGeometry g = MeasureMember(s, m);
    // Keeps members within 30 degrees of horizontal: with dx = 4, dy = 2 passes (limit 2.31) and
    // dy = 2.5 does not. The negated test also drops a NaN length.
    if (!(g.length > 0.0) || std::abs(g.dy) > std::tan(30.0 * 3.14159265358979323846 / 180.0) * std::abs(g.dx)) {
      continue;
    }
    const int i = s.MemberNodes(1, m), j = s.MemberNodes(2, m);
    // Across the axis: the unit normal a quarter turn from i -> j.
    const double nx = -g.dy / g.length, ny = g.dx / g.length;
    const Deflection at0 = DeflectionAt(s, m, 0.0), atL = DeflectionAt(s, m, g.length);
    const double across0 = nx * at0.u + ny * at0.v, acrossL = nx * atL.u + ny * atL.v;
    const bool tipAtJ = FreeTip(s, j), tipAtI = FreeTip(s, i);
    // With both ends free, or neither, there is no single root, so the chord is the reference.
    const bool cantilever = tipAtJ != tipAtI;
    double largest = 0.0;
    for (int k = 0; k <= DeflectionStations; ++k) {
      // The last station takes the length itself, so rounding cannot move it off the end.
      const double x = k == DeflectionStations ? g.length : g.length * k / DeflectionStations;
      const Deflection d = DeflectionAt(s, m, x);
      const double across = nx * d.u + ny * d.v;
      double off = 0.0;
      if (cantilever && tipAtJ) {  // from the tangent at the root, end i
        // Removing the root's shift and rotation leaves bending alone: a root turn of 0.002 would
        // otherwise add 6 mm at x = 3 m.
        off = across - across0 - s.Displacements(3 * i) * x;
      } else if (cantilever) {     // from the tangent at the root, end j
        off = across - acrossL - s.Displacements(3 * j) * (x - g.length);
      } else {                     // from the line through both ends
        const double t = x / g.length;
        off = across - ((1.0 - t) * across0 + t * acrossL);
      }
      if (std::isfinite(off)) largest = std::max(largest, std::abs(off));
    }
    if (!(largest > 0.0)) continue;
    const double ratio = largest / g.length;
    // Ranked by ratio, not size: 10 mm over 4 m (1/400) beats 15 mm over 9 m (1/600). A tie keeps
    // the lower member number.
    if (ratio > worstRatio) {
      worstRatio = ratio;
      worst = {m, largest, g.length, cantilever};
    }
  }
  return worst;
}

std::vector<StoreyDrift> FindStoreyDrifts(const StoreyFrame& frame) {
  std::vector<StoreyDrift> storeys;
  for (std::size_t k = 0; k < frame.members.size(); ++k) {
    int bottom = frame.members[k][0], top = frame.members[k][1];
    const double dx = frame.x[top] - frame.x[bottom];
    const double dy = frame.y[top] - frame.y[bottom];
    // Columns lean at most 6 degrees, about 0.315 m in 3 m of height. This also rules out dy = 0,
    // so the division by height below is sound.
    if (!(std::sqrt(dx * dx + dy * dy) > 0.0) || std::abs(dx) > std::tan(6.0 * 3.14159265358979323846 / 180.0) * std::abs(dy)) {
      continue;
    }
    if (frame.y[bottom] > frame.y[top]) std::swap(bottom, top);
    const double height = frame.y[top] - frame.y[bottom];
    const double angle = std::abs(frame.u[top] - frame.u[bottom]) / height;
    if (!std::isfinite(angle)) continue;
    // Columns share a storey only if both levels agree; one spanning two storeys gets its own
    // entry.
    auto same = [&](const StoreyDrift& d) {
      return std::abs(d.bottom - frame.y[bottom]) < 1e-6 && std::abs(d.top - frame.y[top]) < 1e-6;
    };
    const int m = static_cast<int>(k) + 1;
    auto found = std::find_if(storeys.begin(), storeys.end(), same);
    if (found == storeys.end()) {
      storeys.push_back({frame.y[bottom], frame.y[top], m, angle});
    } else if (angle > found->angle) {
      found->member = m;
      found->angle = angle;
    }
  }
  std::stable_sort(storeys.begin(), storeys.end(), [](const StoreyDrift& a, const StoreyDrift& b) {
    return a.bottom < b.bottom || (a.bottom == b.bottom && a.top < b.top);
  });
  return storeys;
}

std::vector<StoreyDrift> FindStoreyDrifts(const ModelStore& s) {
  StoreyFrame frame;
  // Index 0 is a filler, so node numbers from 1 index the arrays directly.
  frame.x.assign(1, 0.0), frame.y.assign(1, 0.0), frame.u.assign(1, 0.0);
  for (int n = 1; n <= s.NodeCount; ++n) {
    frame.x.push_back(s.NodeX(n));
    frame.y.push_back(s.NodeY(n));
    frame.u.push_back(s.Displacements(3 * n - 2));
  }
  for (int m = 1; m <= s.MemberCount; ++m) frame.members.push_back({s.MemberNodes(1, m), s.MemberNodes(2, m)});
  return FindStoreyDrifts(frame);
}

std::string DriftAngleText(double angle) {
  // Zero, negative and NaN angles all give "0"; 0.0025 gives "1/400".
  if (!(angle > 0.0)) return "0";
  const double ratio = 1.0 / angle;
  if (!std::isfinite(ratio)) return "1/" + ShortNumber(ratio);
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", ratio);
  return std::string("1/") + text;
}

}  // namespace planeframe
