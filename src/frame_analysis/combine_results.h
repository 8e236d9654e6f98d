// The combinations of a frame model: the factored sums of its solved load
// cases, never solved again. Every sum starts from 0.0 and adds the terms in
// the order the combination gives them.
#pragma once

#include <Eigen/Core>
#include <vector>

#include "frame_analysis/frame_freedoms.h"
#include "frame_analysis/frame_results.h"
#include "frame_analysis/member_properties.h"
#include "frame_analysis/solved_case.h"
#include "frame_model/frame_model.h"

namespace planeframe {

// Appends to pieces the diagram of member m (0-based) in the combination:
// on the breakpoints of all its cases' diagrams merged, each piece the sum
// of the cases' polynomials there (each taken in t from the merged piece's
// start). breaks is work space.
void CombineDiagrams(const Combination& combination, const std::vector<FrameResult>& cases,
                     std::size_t m, std::vector<double>& breaks, std::vector<MemberPiece>& pieces);

// Fills combined with the combination of the case results: displacements,
// reactions, member end forces and diagrams summed, the extremes found on
// the summed diagrams, and the equilibrium residual of the sums (the
// nodal loads, displacements and right-hand sides of the solved cases
// summed likewise; rhs holds one column per case). Checks nothing.
void CombineCaseResults(const FrameModel& model, const std::vector<MemberProperties>& members,
                        const FrameFreedoms& freedoms, const Combination& combination,
                        const std::vector<SolvedCase>& solved, const Eigen::MatrixXd& rhs,
                        const std::vector<FrameResult>& cases, FrameResult& combined);

}  // namespace planeframe
