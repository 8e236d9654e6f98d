// What holds of every solved frame model, for the analysis tests: each case
// and combination in balance at its nodes, and each member's diagram equal
// to its end forces at its ends and to its nodes' displacements there.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame_analysis/frame_results.h"
#include "frame_model/frame_geometry.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// What holds of every solution: each case and combination in balance at
// its nodes, and each diagram equal to the end forces at its ends and to
// the nodes' displacements there (in member axes; the slope at a rigid end).
inline void ExpectConsistent(const FrameModel& model, const FrameResults& results) {
  ASSERT_FALSE(results.mechanism.found) << results.mechanism.message;
  std::vector<const FrameResult*> all;
  for (const FrameResult& r : results.cases) all.push_back(&r);
  for (const FrameResult& r : results.combinations) all.push_back(&r);
  for (const FrameResult* r : all) {
    SCOPED_TRACE(r->name);
    EXPECT_LT(r->equilibriumResidual, 1e-12);
    for (std::size_t m = 0; m < model.members.size(); ++m) {
      SCOPED_TRACE("member " + std::to_string(m + 1));
      const FrameMember& member = model.members[m];
      const FrameMemberGeometry g = MeasureFrameMember(model, static_cast<int>(m) + 1);
      const double c = g.dx / g.length, s = g.dy / g.length;
      const MemberDiagram& d = r->memberDiagrams[m];
      const MemberEndRow& row = r->memberEndForces[m];
      const MemberPiece& first = d.pieces.front();
      const MemberPiece& last = d.pieces.back();
      const double h = last.x1 - last.x0;
      auto at = [](const auto& p, double t) {
        double v = 0.0;
        for (std::size_t k = p.size(); k-- > 0;) v = v * t + p[k];
        return v;
      };
      auto slope = [](const auto& p, double t) {
        double v = 0.0;
        for (std::size_t k = p.size(); k-- > 1;) v = v * t + static_cast<double>(k) * p[k];
        return v;
      };
      double scale = 1.0 + std::abs(row.N1) + std::abs(row.S1) + std::abs(row.M1) +
                     std::abs(row.N2) + std::abs(row.S2) + std::abs(row.M2);
      EXPECT_NEAR(first.N[0], row.N1, 1e-9 * scale);
      EXPECT_NEAR(first.V[0], row.S1, 1e-9 * scale);
      EXPECT_NEAR(first.M[0], row.M1, 1e-9 * scale);
      EXPECT_NEAR(at(last.N, h), row.N2, 1e-9 * scale);
      EXPECT_NEAR(at(last.V, h), row.S2, 1e-9 * scale);
      EXPECT_NEAR(at(last.M, h), row.M2, 1e-9 * scale);
      const std::array<double, 3>& di = r->displacements[member.i - 1];
      const std::array<double, 3>& dj = r->displacements[member.j - 1];
      double dscale = 1e-6;
      for (int k = 0; k < 3; ++k) dscale += std::abs(di[k]) + std::abs(dj[k]);
      EXPECT_NEAR(first.u[0], c * di[0] + s * di[1], 1e-9 * dscale);
      EXPECT_NEAR(first.v[0], -s * di[0] + c * di[1], 1e-9 * dscale);
      EXPECT_NEAR(at(last.u, h), c * dj[0] + s * dj[1], 1e-9 * dscale);
      EXPECT_NEAR(at(last.v, h), -s * dj[0] + c * dj[1], 1e-9 * dscale);
      if (member.releases[0] == EndRelease::Rigid) {
        EXPECT_NEAR(first.v[1], di[2], 1e-9 * dscale);
      }
      if (member.releases[1] == EndRelease::Rigid) {
        EXPECT_NEAR(slope(last.v, h), dj[2], 1e-9 * dscale);
      }
    }
  }
}

}  // namespace planeframe
