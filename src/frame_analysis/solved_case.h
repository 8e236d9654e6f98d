// A load case once solved, as the recovery of its results and the
// combinations read it.
#pragma once

#include <vector>

#include "frame_analysis/case_loads.h"

namespace planeframe {

struct SolvedCase {
  CaseLoads loads;
  // Per freedom 3 * node + k, in the support's axes: the displacement (a
  // fixed freedom's prescribed value), and the sum of the forces that the
  // node exerts on its members' ends.
  std::vector<double> displacements;
  std::vector<double> sums;
  double largestLoad = 0.0;  // of the right-hand side, for the residual
};

}  // namespace planeframe
