/*
 * Turns one load case into a right-hand side over the unknown freedoms, keeping the parts it was
 * built from in loads. The nodal loads overwrite the right-hand side first; member loads and then
 * settlements are subtracted from it, each as end forces of single members. The vectors for
 * fixed-end forces and prescribed displacements are emptied on entry, so a reused CaseLoads
 * carries nothing over from an earlier case.
 */
#include "frame_analysis/case_loads.h"

#include "frame_analysis/fixed_end_forces.h"
#include "frame_analysis/member_end_forces.h"
#include "frame_analysis/member_stiffness.h"

namespace planeframe {
namespace {

// Takes end forces already in the supports' axes; entries at fixed freedoms (unknown below 0) have
// no equation and are dropped.
void SubtractAtUnknowns(const MemberProperties& p, const FrameFreedoms& freedoms,
                        const EndVector& f, Eigen::Ref<Eigen::VectorXd> rhs) {
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 3; ++k) {
      const int u = freedoms.unknown[3 * p.node[e] + k];
      if (u >= 0) rhs(u) -= f[3 * e + k];
    }
  }
}

}  // namespace

void FormCaseLoads(const FrameModel& model, const LoadCase& loadCase,
                   const std::vector<MemberProperties>& members, const FrameFreedoms& freedoms,
                   MemberActions& actions, CaseLoads& loads, Eigen::Ref<Eigen::VectorXd> rhs) {
  const int memberCount = static_cast<int>(members.size());
  loads.index = IndexCaseLoads(loadCase, memberCount);
  loads.nodal.assign(3 * model.nodes.size(), 0.0);
  for (const NodalLoad& load : loadCase.nodalLoads) {
    // Load cases number nodes from 1, the arrays from 0.
    const int n = load.node - 1;
    const std::array<double, 2> f = ToSupportAxes(freedoms.supportAxes[n], load.fx, load.fy);
    loads.nodal[3 * n] += f[0];
    loads.nodal[3 * n + 1] += f[1];
    loads.nodal[3 * n + 2] += load.moment;
  }
  // This assigns where the later steps subtract, so it has to run first. Loads on fixed freedoms
  // stay in loads.nodal but reach no equation.
  for (std::size_t u = 0; u < freedoms.freedomOf.size(); ++u) {
    rhs(static_cast<Eigen::Index>(u)) = loads.nodal[freedoms.freedomOf[u]];
  }

  loads.fixedEnd.clear();
  const bool membersLoaded = !loads.index.memberLoads.start.empty() ||
                             !loads.index.temperatureLoads.start.empty() ||
                             loadCase.selfWeightFactor != 0.0;
  if (membersLoaded) {
    loads.fixedEnd.assign(members.size(), EndVector{});
    for (int m = 0; m < memberCount; ++m) {
      const MemberProperties& p = members[m];
      GatherMemberActions(loadCase, loads.index, m, p, actions);
      // The member keeps the zero EndVector assigned above.
      if (actions.Empty()) continue;
      loads.fixedEnd[m] = ReleaseFixedEndForces(p, RigidFixedEndForces(p, actions));
      SubtractAtUnknowns(p, freedoms, FromMemberAxes(p, loads.fixedEnd[m]), rhs);
    }
  }

  loads.prescribed.clear();
  if (!loadCase.settlements.empty()) {
    loads.prescribed.assign(3 * model.nodes.size(), 0.0);
    for (const Settlement& s : loadCase.settlements) {
      // Only a fixed freedom has a prescribed value; ReadModelFile refuses
      // a settlement of any other.
      const int freedom = 3 * (s.node - 1) + s.freedom;
      if (freedoms.unknown[freedom] < 0) loads.prescribed[freedom] = s.value;
    }
    // The assembled matrix leaves out the columns of fixed freedoms, so their known displacements
    // enter here as forces k * d, formed with the same member stiffness as the matrix.
    for (const MemberProperties& p : members) {
      const EndVector d = EndValues(p, loads.prescribed);
      bool moved = false;
      for (double value : d) moved = moved || value != 0.0;
      // Spares the stiffness product for members whose ends have no prescribed movement.
      if (!moved) continue;
      const EndMatrix k = StiffnessInSupportAxes(p, MemberStiffness(p));
      EndVector f;
      for (int a = 0; a < 6; ++a) {
        double sum = 0.0;
        for (int b = 0; b < 6; ++b) sum += k[a][b] * d[b];
        f[a] = sum;
      }
      SubtractAtUnknowns(p, freedoms, f, rhs);
    }
  }
}

}  // namespace planeframe
