/*
 * Turns the fixed-end loads of loaded members into global axes and accumulates them, so a member
 * handled twice has its load counted twice.
 */
#include "analysis/equivalent_nodal_loads.h"

#include "analysis/member_matrices.h"

namespace planeframe {

void AddEquivalentNodalLoadsOf(const ModelStore& s, int m, DofReals& LoadVector) {
    const int i = s.MemberNodes(1, m);
    const int j = s.MemberNodes(2, m);

    Vector6 q;
    FormFixedEndLoads(s, m, q);
    Matrix6 rotation;
    FormRotationMatrix(s, m, rotation);
    // The transposed rotation is applied by hand at each end; moments need no turning in the
    // plane. For an upright member, c = 0 and sine = 1, so an axial q(1) = 5 becomes f2 = 5.
    const double c = rotation(1, 1);
    const double sine = rotation(1, 2);
    const double f1 = c * q(1) - sine * q(2);
    const double f2 = sine * q(1) + c * q(2);
    const double f3 = q(3);
    const double f4 = c * q(4) - sine * q(5);
    const double f5 = sine * q(4) + c * q(5);
    const double f6 = q(6);

    LoadVector(3 * i - 2) += f1;
    LoadVector(3 * i - 1) += f2;
    LoadVector(3 * i) += f3;
    LoadVector(3 * j - 2) += f4;
    LoadVector(3 * j - 1) += f5;
    LoadVector(3 * j) += f6;
}

void AddEquivalentNodalLoads(const ModelStore& s, DofReals& LoadVector) {
  for (int k = 1; k <= s.MemberLoadCount; ++k) AddEquivalentNodalLoadsOf(s, s.MemberLoadOrder(k), LoadVector);
}

}  // namespace planeframe
