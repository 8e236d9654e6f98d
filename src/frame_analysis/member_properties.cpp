/*
 * Gathers each member's geometry, section, material and support directions into one record, so
 * that later steps need not look them up in the model. Node numbers are 1-based in the model and
 * 0-based in the record, while section and material are used directly as indices.
 */
#include "frame_analysis/member_properties.h"

namespace planeframe {

std::vector<MemberProperties> FormMemberProperties(const FrameModel& model) {
  std::vector<Direction> supportAxes(model.nodes.size());
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    supportAxes[n] = SupportAxesOf(model, static_cast<int>(n) + 1);
  }
  std::vector<MemberProperties> properties(model.members.size());
  for (std::size_t m = 0; m < model.members.size(); ++m) {
    const FrameMember& member = model.members[m];
    const FrameSection& section = model.sections[member.section];
    const FrameMaterial& material = model.materials[member.material];
    const FrameMemberGeometry g = MeasureFrameMember(model, static_cast<int>(m) + 1);
    MemberProperties& p = properties[m];
    p.node[0] = member.i - 1;
    p.node[1] = member.j - 1;
    p.length = g.length;
    // The length must not be zero, as nothing here guards the division.
    p.cos = g.dx / g.length;
    p.sin = g.dy / g.length;
    // As the legacy reader forms them from A, I and E.
    p.EA = section.area * material.modulus;
    p.EI = section.inertia * material.modulus;
    p.hinge[0] = member.releases[0] == EndRelease::Hinge;
    p.hinge[1] = member.releases[1] == EndRelease::Hinge;
    p.expansion = material.expansion;
    p.depth = section.depth;
    p.weight = material.unitWeight * section.area;
    for (int e = 0; e < 2; ++e) {
      const Direction& a = supportAxes[p.node[e]];
      p.supportAxes[e] = a;
      // Cosine and sine of a difference of angles: a member at 90 degrees on a support turned by
      // 30 gives 0.5 and 0.866, the direction of 60 degrees.
      p.endAxes[e] = {p.cos * a.cos + p.sin * a.sin, p.sin * a.cos - p.cos * a.sin};
    }
  }
  return properties;
}

}  // namespace planeframe
