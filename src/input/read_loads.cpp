#include "input/read_loads.h"

#include "analysis/member_matrices.h"
#include "input/model_checks.h"
#include "textio/formatted_io.h"
#include "textio/free_form_io.h"
#include "textio/units.h"

namespace planeframe {

void ReadLoads(const std::int32_t& NodeCount, const std::int32_t& MemberCount,
               DofReals& LoadVector, const MemberNodeNumbers& MemberNodes,
               const NodeReals& NodeX, const NodeReals& NodeY, MemberReals& MemberUdl,
               DofReals& NodalLoads, char (&NodalLoadTitle)[LoadTitleLength],
               char (&MemberLoadTitle)[LoadTitleLength], Echo echo) {
  // A title keeps its content from the start of the run (zero bytes) when
  // its line gives no value.
  auto readTitle = [echo](char (&title)[LoadTitleLength]) {
    ReadFreeForm(InputUnit, title);
    if (echo == Echo::On) WriteFreeForm(ConsoleOutputUnit, std::string_view(title, LoadTitleLength));
  };

  for (int g = 1; g <= 3 * NodeCount; ++g) {
    LoadVector(g) = 0.0;
    NodalLoads(g) = 0.0;
  }

  readTitle(NodalLoadTitle);
  std::int32_t node = 0;
  std::int32_t direction = 0;
  double value = 0.0;
  ReadFormatted(InputUnit, NodalLoadFormat, {node, direction, value});
  EchoRecord(echo, NodalLoadFormat, {node, direction, value});
  CheckNodalLoad(node, direction, NodeCount);
  while (direction != 0) {
    // A later record for the same freedom replaces the earlier value.
    const int g = 3 * node - 3 + direction;
    LoadVector(g) = value;
    NodalLoads(g) = value;
    ReadFormatted(InputUnit, NodalLoadFormat, {node, direction, value});
    EchoRecord(echo, NodalLoadFormat, {node, direction, value});
    CheckNodalLoad(node, direction, NodeCount);
  }

  for (int m = 1; m <= MemberCount; ++m) MemberUdl(m) = 0.0;

  readTitle(MemberLoadTitle);
  std::int32_t member = 0;
  double w = 0.0;
  Vector1<std::int32_t, MaxMembers> loadLine{};
  ReadFormatted(InputUnit, MemberLoadFormat, {member, w});
  EchoRecord(echo, MemberLoadFormat, {member, w});
  CheckMemberLoad(member, MemberCount, loadLine);
  while (member != 0) {
    const int m = member;
    MemberUdl(m) = w;
    const int i = MemberNodes(1, m);
    const int j = MemberNodes(2, m);

    // The fixed-end loads in member axes, turned into global axes: f = T'q.
    Vector6 q;
    FormFixedEndLoads(m, w, NodeX, NodeY, MemberNodes, q);
    Matrix6 rotation;
    FormRotationMatrix(m, NodeX, NodeY, rotation, MemberNodes);
    const double c = rotation(1, 1);
    const double s = rotation(1, 2);
    const double f1 = c * q(1) - s * q(2);
    const double f2 = s * q(1) + c * q(2);
    const double f3 = q(3);
    const double f4 = c * q(4) - s * q(5);
    const double f5 = s * q(4) + c * q(5);
    const double f6 = q(6);

    LoadVector(3 * i - 2) += f1;
    LoadVector(3 * i - 1) += f2;
    LoadVector(3 * i) += f3;
    LoadVector(3 * j - 2) += f4;
    LoadVector(3 * j - 1) += f5;
    LoadVector(3 * j) += f6;

    ReadFormatted(InputUnit, MemberLoadFormat, {member, w});
    EchoRecord(echo, MemberLoadFormat, {member, w});
    CheckMemberLoad(member, MemberCount, loadLine);
  }
}

}  // namespace planeframe
