#include "input/read_structure.h"

#include "input/model_checks.h"
#include "input/number_dofs.h"
#include "textio/formatted_io.h"
#include "textio/units.h"

namespace planeframe {

void ReadStructure(NodeReals& NodeX, NodeReals& NodeY, DofNumbers& FreeDofList,
                   DofNumbers& FixedDofList, DofNumbers& DofOrder, MemberReals& MemberEA,
                   MemberReals& MemberEI, MemberNodeNumbers& MemberNodes,
                   std::int32_t& MemberCount, std::int32_t& NodeCount,
                   std::int32_t& FreeDofCount, std::int32_t& FixedDofCount,
                   NodeFixCodes& NodeFix, Echo echo) {

  ReadFormatted(InputUnit, CountFormat, {NodeCount});
  EchoRecord(echo, CountFormat, {NodeCount});
  CheckCount("node", NodeCount, MaxNodes);

  // The n-th node record defines node n; it carries no number of its own.
  const std::int32_t nodes = NodeCount;
  for (int n = 1; n <= nodes; ++n) {
    ReadFormatted(InputUnit, NodeFormat,
                  {NodeX(n), NodeY(n), NodeFix(1, n), NodeFix(2, n), NodeFix(3, n)});
    EchoRecord(echo, NodeFormat,
               {NodeX(n), NodeY(n), NodeFix(1, n), NodeFix(2, n), NodeFix(3, n)});
    CheckRestraintCodes(n, NodeFix);
  }

  ReadFormatted(InputUnit, CountFormat, {MemberCount});
  EchoRecord(echo, CountFormat, {MemberCount});
  CheckCount("member", MemberCount, MaxMembers);

  // A, I and E are echoed as read; only the rigidities are kept.
  double area = 0.0;
  double inertia = 0.0;
  double modulus = 0.0;
  const std::int32_t members = MemberCount;
  for (int m = 1; m <= members; ++m) {
    ReadFormatted(InputUnit, MemberFormat,
                  {MemberNodes(1, m), MemberNodes(2, m), area, inertia, modulus});
    EchoRecord(echo, MemberFormat,
               {MemberNodes(1, m), MemberNodes(2, m), area, inertia, modulus});
    CheckMemberEnds(m, MemberNodes, NodeCount, NodeX, NodeY);
    MemberEA(m) = area * modulus;
    MemberEI(m) = inertia * modulus;
  }

  NumberDofs(NodeCount, NodeFix, FreeDofList, FixedDofList, FreeDofCount, FixedDofCount, DofOrder);
}

}  // namespace planeframe
