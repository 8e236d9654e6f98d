/*
 * Fills the load part of the store from two lists, nodal loads and then member loads, each led by
 * a title. Both lists are read the same way: one record is read, echoed and checked before the
 * loop, and the next at the loop's end, so the terminator is echoed but never stored. The
 * structure must be in the store already, since its counts bound the clearing loops and the
 * checks.
 */
#include "input/read_loads.h"

#include "input/model_checks.h"
#include "textio/formatted_io.h"
#include "textio/free_form_io.h"
#include "textio/units.h"

namespace planeframe {

void ReadLoads(ModelStore& s, Echo echo) {
  // A title keeps its content from the start of the run (zero bytes) when
  // its line gives no value.
  auto readTitle = [echo](char (&title)[LoadTitleLength], std::int32_t& read) {
    // The returned length can exceed LoadTitleLength, which is how a cut title is recognised
    // later.
    read = static_cast<std::int32_t>(ReadFreeForm(InputUnit, title));
    if (echo == Echo::On) WriteFreeForm(ConsoleOutputUnit, std::string_view(title, LoadTitleLength));
  };

  for (int g = 1; g <= 3 * s.NodeCount; ++g) {
    s.LoadVector(g) = 0.0;
    s.NodalLoads(g) = 0.0;
  }

  readTitle(s.NodalLoadTitle, s.NodalLoadTitleRead);
  std::int32_t node = 0;
  std::int32_t direction = 0;
  double value = 0.0;
  ReadFormatted(InputUnit, NodalLoadFormat, {node, direction, value});
  EchoRecord(echo, NodalLoadFormat, {node, direction, value});
  CheckNodalLoad(s, node, direction);
  while (direction != 0) {
    // A later record for the same freedom replaces the earlier value.
    const int g = 3 * node - 3 + direction;
    // Two copies, because the analysis later adds the member loads to LoadVector while NodalLoads
    // stays as read.
    s.LoadVector(g) = value;
    s.NodalLoads(g) = value;
    ReadFormatted(InputUnit, NodalLoadFormat, {node, direction, value});
    EchoRecord(echo, NodalLoadFormat, {node, direction, value});
    CheckNodalLoad(s, node, direction);
  }

  for (int m = 1; m <= s.MemberCount; ++m) s.MemberUdl(m) = 0.0;
  s.MemberLoadCount = 0;

  readTitle(s.MemberLoadTitle, s.MemberLoadTitleRead);
  std::int32_t member = 0;
  double w = 0.0;
  // Must start at zero: CheckMemberLoad takes any other value as the line of an earlier record.
  MemberNumbers loadLine{};
  ReadFormatted(InputUnit, MemberLoadFormat, {member, w});
  EchoRecord(echo, MemberLoadFormat, {member, w});
  CheckMemberLoad(s, member, loadLine);
  while (member != 0) {
    s.MemberUdl(member) = w;
    s.MemberLoadCount += 1;
    s.MemberLoadOrder(s.MemberLoadCount) = member;
    ReadFormatted(InputUnit, MemberLoadFormat, {member, w});
    EchoRecord(echo, MemberLoadFormat, {member, w});
    CheckMemberLoad(s, member, loadLine);
  }
}

}  // namespace planeframe
