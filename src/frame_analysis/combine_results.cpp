/*
 * Superposes solved load cases term by term, so a combination costs only additions and no new
 * solution. CombineCaseResults sums the node values, then goes through the members once: it sums
 * each member's end forces, has CombineDiagrams append its pieces to the shared list, closes the
 * row, and searches the finished row for extremes. The equilibrium check comes last because it
 * reads the summed end forces. The term's loadCase indexes the case results, the solved cases and
 * the columns of rhs alike, so all three must be in the same order.
 */
#include "frame_analysis/combine_results.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "frame_analysis/member_diagram.h"
#include "frame_analysis/member_end_row.h"
#include "frame_analysis/node_balance.h"
#include "frame_analysis/polynomial.h"

namespace planeframe {
namespace {

// Adds coefficient by coefficient, which is right only when both polynomials measure t from the
// same point; pieces with different starts go through ShiftedBy first.
template <std::size_t n>
void AddScaled(std::array<double, n>& sum, double factor, const std::array<double, n>& c) {
  for (std::size_t k = 0; k < n; ++k) sum[k] += factor * c[k];
}

}  // namespace

void CombineDiagrams(const Combination& combination, const std::vector<FrameResult>& cases,
                     std::size_t m, std::vector<double>& breaks, std::vector<MemberPiece>& pieces) {
  // The list already holds the pieces of earlier members, so everything here is addressed from
  // start.
  const std::size_t start = pieces.size();
  if (combination.terms.empty()) {
    // No case: a member at rest, its length from any case.
    const MemberPiece& any = cases.front().memberDiagrams[m].pieces.back();
    pieces.emplace_back();
    pieces[start].x1 = any.x1;
    return;
  }
  // Mostly the cases break a member at the same places (or not at all):
  // then their pieces add one to one.
  const std::span<const MemberPiece> first = cases[combination.terms.front().loadCase].memberDiagrams[m].pieces;
  bool same = true;
  for (const CombinationTerm& term : combination.terms) {
    const std::span<const MemberPiece> own = cases[term.loadCase].memberDiagrams[m].pieces;
    // The sizes are compared first, so that first[k] is never read past its end. The positions
    // must match exactly: a break that differs by rounding alone takes the merging path.
    same = same && own.size() == first.size();
    for (std::size_t k = 0; same && k < own.size(); ++k) same = own[k].x0 == first[k].x0;
  }
  if (same) {
    breaks.clear();
    for (const MemberPiece& piece : first) breaks.push_back(piece.x0);
    breaks.push_back(first.back().x1);
  } else {
    // Cases broken at 0, 2 and at 0, 3 on a member of length 5 give 0, 2, 0, 3, 5, then 0, 2, 3, 5
    // once sorted and stripped of duplicates: three pieces.
    breaks.clear();
    for (const CombinationTerm& term : combination.terms) {
      for (const MemberPiece& piece : cases[term.loadCase].memberDiagrams[m].pieces) {
        breaks.push_back(piece.x0);
      }
    }
    breaks.push_back(first.back().x1);
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  }

  // One piece fewer than breakpoints. The list grows here, before the loop takes references into
  // it.
  pieces.resize(start + breaks.size() - 1);
  for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
    MemberPiece& sum = pieces[start + k];
    sum.x0 = breaks[k];
    sum.x1 = breaks[k + 1];
    for (const CombinationTerm& term : combination.terms) {
      const std::span<const MemberPiece> own = cases[term.loadCase].memberDiagrams[m].pieces;
      if (same) {
        const MemberPiece& piece = own[k];
        AddScaled(sum.N, term.factor, piece.N);
        AddScaled(sum.V, term.factor, piece.V);
        AddScaled(sum.M, term.factor, piece.M);
        AddScaled(sum.u, term.factor, piece.u);
        AddScaled(sum.v, term.factor, piece.v);
        continue;
      }
      // The case's piece that holds [x0, x1]: the last that starts at or before x0.
      const auto after = std::upper_bound(own.begin(), own.end(), sum.x0,
                                          [](double x, const MemberPiece& p) { return x < p.x0; });
      // Stepping back one is valid because every case's diagram begins at the member's start, so
      // at least one piece starts at or before x0.
      const MemberPiece& piece = *(after - 1);
      // For a merged piece from 2 to 3 inside a case's piece that starts at 0, delta is 2, and the
      // shifted polynomial at t = 0 gives the case's value at x = 2.
      const double delta = sum.x0 - piece.x0;
      AddScaled(sum.N, term.factor, ShiftedBy(piece.N, delta));
      AddScaled(sum.V, term.factor, ShiftedBy(piece.V, delta));
      AddScaled(sum.M, term.factor, ShiftedBy(piece.M, delta));
      AddScaled(sum.u, term.factor, ShiftedBy(piece.u, delta));
      AddScaled(sum.v, term.factor, ShiftedBy(piece.v, delta));
    }
  }
}

void CombineCaseResults(const FrameModel& model, const std::vector<MemberProperties>& members,
                        const FrameFreedoms& freedoms, const Combination& combination,
                        const std::vector<SolvedCase>& solved, const Eigen::MatrixXd& rhs,
                        const std::vector<FrameResult>& cases, FrameResult& combined) {
  const std::size_t nodeCount = model.nodes.size();
  const std::size_t memberCount = members.size();
  combined.name = combination.name;

  combined.displacements.assign(nodeCount, {0.0, 0.0, 0.0});
  combined.reactions.assign(nodeCount, {0.0, 0.0, 0.0});
  for (std::size_t n = 0; n < nodeCount; ++n) {
    for (const CombinationTerm& term : combination.terms) {
      const FrameResult& c = cases[term.loadCase];
      for (int k = 0; k < 3; ++k) {
        combined.displacements[n][k] += term.factor * c.displacements[n][k];
        combined.reactions[n][k] += term.factor * c.reactions[n][k];
      }
    }
  }

  combined.memberEndForces.assign(memberCount, MemberEndRow{});
  // Room for every piece at once: a member's breakpoints inside it are at
  // most its cases' together, so its pieces at most the cases' pieces less
  // one for every case but the first.
  std::size_t pieceBound = memberCount;
  if (!combination.terms.empty()) {
    pieceBound = 0;
    for (const CombinationTerm& term : combination.terms) {
      // Cannot wrap below zero, as each member has at least one piece in every case. With 10
      // members and cases of 14 and 12 pieces the bound is 4 + 2 + 10 = 16.
      pieceBound += cases[term.loadCase].memberDiagrams.items.size() - memberCount;
    }
    pieceBound += memberCount;
  }
  combined.memberDiagrams.items.reserve(pieceBound);
  combined.memberDiagrams.rowStart.reserve(memberCount + 1);
  combined.memberExtremes.resize(memberCount);
  std::vector<double> breaks;
  for (std::size_t m = 0; m < memberCount; ++m) {
    MemberEndRow& row = combined.memberEndForces[m];
    for (const CombinationTerm& term : combination.terms) {
      const MemberEndRow& r = cases[term.loadCase].memberEndForces[m];
      const double f = term.factor;
      row.N1 += f * r.N1;
      row.N2 += f * r.N2;
      row.S1 += f * r.S1;
      row.S2 += f * r.S2;
      row.M1 += f * r.M1;
      row.M2 += f * r.M2;
    }
    CombineDiagrams(combination, cases, m, breaks, combined.memberDiagrams.items);
    // Must follow the member's last piece and come before memberDiagrams[m] is read below.
    combined.memberDiagrams.EndRow();
    // Extremes do not superpose, since the cases may peak at different places, so they are
    // searched for on the summed diagram.
    combined.memberExtremes[m] = FindDiagramExtremes(combined.memberDiagrams[m], row);
  }

  // The residual of the sums, as a case's is of its solution.
  const std::size_t freedomCount = 3 * nodeCount;
  std::vector<double> nodal(freedomCount, 0.0), displacements(freedomCount, 0.0),
      sums(freedomCount, 0.0);
  for (const CombinationTerm& term : combination.terms) {
    const SolvedCase& c = solved[term.loadCase];
    for (std::size_t q = 0; q < freedomCount; ++q) {
      nodal[q] += term.factor * c.loads.nodal[q];
      displacements[q] += term.factor * c.displacements[q];
    }
  }
  for (std::size_t m = 0; m < memberCount; ++m) {
    AddEndForcesAtNodes(members[m], EndForcesOf(combined.memberEndForces[m]), sums);
  }
  double largestLoad = 0.0;
  // Taken from the summed loads, not from the cases' own largest: loads of 10 and 10 at one
  // freedom with factors 1 and -1 cancel to 0. Without unknowns it stays 0.0.
  for (Eigen::Index u = 0; u < rhs.rows(); ++u) {
    double load = 0.0;
    for (const CombinationTerm& term : combination.terms) load += term.factor * rhs(u, term.loadCase);
    largestLoad = std::max(largestLoad, std::abs(load));
  }
  combined.equilibriumResidual =
      EquilibriumResidual(model, freedoms, sums, nodal, displacements, largestLoad);
}

}  // namespace planeframe
