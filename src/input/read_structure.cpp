#include "input/read_structure.h"

#include "input/model_checks.h"
#include "input/number_dofs.h"
#include "textio/formatted_io.h"
#include "textio/units.h"

namespace planeframe {

void ReadStructure(ModelStore& s, Echo echo) {
  ReadFormatted(InputUnit, CountFormat, {s.NodeCount});
  EchoRecord(echo, CountFormat, {s.NodeCount});
  CheckCount("node", s.NodeCount, MaxNodes);

  // The n-th node record defines node n; it carries no number of its own.
  const std::int32_t nodes = s.NodeCount;
  for (int n = 1; n <= nodes; ++n) {
    ReadFormatted(InputUnit, NodeFormat,
                  {s.NodeX(n), s.NodeY(n), s.NodeFix(1, n), s.NodeFix(2, n), s.NodeFix(3, n)});
    EchoRecord(echo, NodeFormat,
               {s.NodeX(n), s.NodeY(n), s.NodeFix(1, n), s.NodeFix(2, n), s.NodeFix(3, n)});
    CheckRestraintCodes(s, n);
  }

  ReadFormatted(InputUnit, CountFormat, {s.MemberCount});
  EchoRecord(echo, CountFormat, {s.MemberCount});
  CheckCount("member", s.MemberCount, MaxMembers);

  // A, I and E are echoed and kept as read (for programs that show the
  // model); the analysis uses only the rigidities.
  double area = 0.0;
  double inertia = 0.0;
  double modulus = 0.0;
  const std::int32_t members = s.MemberCount;
  for (int m = 1; m <= members; ++m) {
    ReadFormatted(InputUnit, MemberFormat,
                  {s.MemberNodes(1, m), s.MemberNodes(2, m), area, inertia, modulus});
    EchoRecord(echo, MemberFormat,
               {s.MemberNodes(1, m), s.MemberNodes(2, m), area, inertia, modulus});
    CheckMemberEnds(s, m);
    s.MemberEA(m) = area * modulus;
    s.MemberEI(m) = inertia * modulus;
    s.MemberArea(m) = area;
    s.MemberInertia(m) = inertia;
    s.MemberModulus(m) = modulus;
  }

  NumberDofs(s);
}

}  // namespace planeframe
