/*
 * Builds a member's diagram by integrating its loads from end i to end j, then evaluates it and
 * finds its extremes. Construction carries the running forces, displacement and slope from one
 * piece to the next, so pieces have to be formed in order of x. Queries at a position find the
 * piece that holds x, shift to its local coordinate and evaluate the stored polynomials; they need
 * at least one piece.
 */
#include "frame_analysis/member_diagram.h"

#include <algorithm>
#include <span>

#include "frame_analysis/polynomial.h"

namespace planeframe {
namespace {

// Offers values in order of x: of equal values the first position stays.
void Offer(ValueExtreme& e, double value, double x) {
  if (value > e.max) {
    e.max = value;
    e.xMax = x;
  }
  if (value < e.min) {
    e.min = value;
    e.xMin = x;
  }
}

// Both ends of every piece and, between, where the derivative of the
// polynomial is zero.
void OfferPieces(ValueExtreme& e, std::span<const MemberPiece> pieces,
                 std::array<double, 4> MemberPiece::*quantity) {
  for (const MemberPiece& piece : pieces) {
    const std::array<double, 4>& c = piece.*quantity;
    const double h = piece.x1 - piece.x0;
    Offer(e, c[0], piece.x0);
    double roots[2];
    // The derivative is c[1] + 2 c[2] t + 3 c[3] t^2. For M = 10 t - t^2 on a piece of length 10
    // its root is 5, where 25 is offered.
    const int count = QuadraticRoots(c[1], 2.0 * c[2], 3.0 * c[3], roots);
    for (int r = 0; r < count; ++r) {
      if (roots[r] > 0.0 && roots[r] < h) Offer(e, PolynomialAt(c, roots[r]), piece.x0 + roots[r]);
    }
    Offer(e, PolynomialAt(c, h), piece.x1);
  }
}

}  // namespace

void BuildMemberDiagram(const MemberProperties& p, const MemberActions& actions,
                        const EndVector& f, const EndVector& l, std::vector<double>& breaks,
                        std::vector<MemberPiece>& pieces) {
  const double L = p.length;
  breaks.clear();
  breaks.push_back(0.0);
  for (const PointAction& a : actions.points) {
    if (a.at > 0.0 && a.at < L) breaks.push_back(a.at);
  }
  for (const LineAction& a : actions.lines) {
    if (a.from > 0.0 && a.from < L) breaks.push_back(a.from);
    if (a.to > 0.0 && a.to < L) breaks.push_back(a.to);
  }
  breaks.push_back(L);
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());

  const std::size_t first = pieces.size();
  pieces.resize(first + breaks.size() - 1);
  // The end moment is counterclockwise, so it lowers M just as a point moment does below.
  double N = f[0], V = f[1], M = -f[2];
  double u = l[0], v = l[1];
  double slope = p.hinge[0] ? 0.0 : l[2];
  const double EA = p.EA, EI = p.EI;
  std::size_t nextPoint = 0;
  for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
    const double x0 = breaks[k], x1 = breaks[k + 1];
    // Point actions take effect where a piece starts: V = 6 with a force of -10 at x = 4 becomes
    // -4 on the piece from 4. The running index relies on the points being sorted by position.
    for (; nextPoint < actions.points.size() && actions.points[nextPoint].at <= x0; ++nextPoint) {
      const PointAction& a = actions.points[nextPoint];
      N += a.axial;
      V += a.transverse;
      M -= a.moment;
    }
    // The line loads over the piece: intensity q0 + q1 t along, p0 + p1 t across.
    double q0 = 0.0, q1 = 0.0, p0 = 0.0, p1 = 0.0;
    for (const LineAction& a : actions.lines) {
      // Both ends of a load are breakpoints, so it covers a piece fully or not at all; one without
      // length is skipped before the division by its span.
      if (!(a.from <= x0 && a.to >= x1) || a.to <= a.from) continue;
      const double span = a.to - a.from;
      const double axialRise = (a.axialEnd - a.axialStart) / span;
      const double transverseRise = (a.transverseEnd - a.transverseStart) / span;
      q0 += a.axialStart + axialRise * (x0 - a.from);
      q1 += axialRise;
      // Moves the load's value to the start of the piece: rising from 0 at 2 to 8 at 6, it adds 4
      // to p0 and 2 to p1 on a piece from 4.
      p0 += a.transverseStart + transverseRise * (x0 - a.from);
      p1 += transverseRise;
    }
    MemberPiece& piece = pieces[first + k];
    piece.x0 = x0;
    piece.x1 = x1;
    piece.N = {N, q0, q1 / 2.0, 0.0};
    piece.V = {V, p0, p1 / 2.0, 0.0};
    piece.M = {M, V, p0 / 2.0, p1 / 6.0};
    // N is positive in compression and so shortens the axis, hence the minus sign.
    const double strain[3] = {-N / EA + actions.thermalStrain, -q0 / EA, -q1 / (2.0 * EA)};
    piece.u = {u, strain[0], strain[1] / 2.0, strain[2] / 3.0, 0.0, 0.0};
    const double curvature[4] = {M / EI + actions.thermalCurvature, V / EI, p0 / (2.0 * EI),
                                 p1 / (6.0 * EI)};
    // Integrating the curvature twice divides its t^n coefficient by (n + 1)(n + 2), which gives
    // 2, 6, 12 and 20.
    piece.v = {v,
               slope,
               curvature[0] / 2.0,
               curvature[1] / 6.0,
               curvature[2] / 12.0,
               curvature[3] / 20.0};
    const double h = x1 - x0;
    N = PolynomialAt(piece.N, h);
    V = PolynomialAt(piece.V, h);
    M = PolynomialAt(piece.M, h);
    u = PolynomialAt(piece.u, h);
    v = PolynomialAt(piece.v, h);
    slope = SlopeAt(piece.v, h);
  }
  if (p.hinge[0]) {
    // The end slope that the hinge leaves free: the one that meets end j.
    const double turn = (l[4] - v) / L;
    // A rigid rotation adds no curvature, so the forces stand. If v arrives at 0.03 but l[4] is
    // 0.05 with L = 10, turn is 0.002 and a piece from 4 is raised by 0.008.
    for (std::size_t k = first; k < pieces.size(); ++k) {
      MemberPiece& piece = pieces[k];
      piece.v[0] += turn * piece.x0;
      piece.v[1] += turn;
    }
  }
}

MemberExtremeValues FindDiagramExtremes(const MemberDiagram& diagram, const MemberEndRow& ends) {
  const double L = diagram.pieces.back().x1;
  MemberExtremeValues e{{ends.N1, 0.0, ends.N1, 0.0},
                        {ends.S1, 0.0, ends.S1, 0.0},
                        {ends.M1, 0.0, ends.M1, 0.0}};
  OfferPieces(e.N, diagram.pieces, &MemberPiece::N);
  OfferPieces(e.V, diagram.pieces, &MemberPiece::V);
  OfferPieces(e.M, diagram.pieces, &MemberPiece::M);
  Offer(e.N, ends.N2, L);
  Offer(e.V, ends.S2, L);
  Offer(e.M, ends.M2, L);
  return e;
}

SectionValues SectionValuesOn(const MemberPiece& piece, double x) {
  const double t = x - piece.x0;
  return {PolynomialAt(piece.N, t), PolynomialAt(piece.V, t), PolynomialAt(piece.M, t)};
}

SectionValues SectionValuesAt(const MemberDiagram& d, double x) {
  // The search range leaves out the last piece, so x = L falls through to it. Where two pieces
  // meet at 4, x = 4 gives the second.
  const auto piece = std::upper_bound(d.pieces.begin(), d.pieces.end() - 1, x,
                                      [](double at, const MemberPiece& p) { return at < p.x1; });
  return SectionValuesOn(*piece, x);
}

SectionValues SectionValuesBefore(const MemberDiagram& d, double x) {
  // Stops at the first piece whose end is not below x, so x = 4 gives the piece that ends there.
  const auto piece = std::lower_bound(d.pieces.begin(), d.pieces.end() - 1, x,
                                      [](const MemberPiece& p, double at) { return p.x1 < at; });
  return SectionValuesOn(*piece, x);
}

AxisDisplacement AxisDisplacementAt(const MemberDiagram& d, double x) {
  const auto piece = std::upper_bound(d.pieces.begin(), d.pieces.end() - 1, x,
                                      [](double at, const MemberPiece& p) { return at < p.x1; });
  const double t = x - piece->x0;
  return {PolynomialAt(piece->u, t), PolynomialAt(piece->v, t)};
}

std::vector<double> DiagramBreakpoints(const MemberDiagram& d) {
  std::vector<double> breaks;
  for (const MemberPiece& piece : d.pieces) breaks.push_back(piece.x0);
  if (!d.pieces.empty()) breaks.push_back(d.pieces.back().x1);
  return breaks;
}

}  // namespace planeframe
