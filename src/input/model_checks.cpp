/*
 * Each check compares values already in the store, or passed in, with one rule and returns
 * silently when it holds; otherwise it forms a message and ends the run. The messages take their
 * line number from the input unit at that moment, so a record's check has to come before the next
 * read. Later code leans on these checks for its array indices. The stability check looks at the
 * outcome of the solution instead, and the ill-conditioning note reports and lets the run go on.
 */
#include "input/model_checks.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "model/freedoms.h"
#include "model/member_geometry.h"
#include "textio/run_time_failure.h"
#include "textio/units.h"

namespace planeframe {

namespace {

// Ends the run with a severe failure whose text is formed like printf's.
[[gnu::format(printf, 3, 4)]] [[noreturn]] void Refuse(int number, int unit, const char* form,
                                                       ...) {
  // A longer text is cut to 399 characters and still ends in a zero byte.
  char text[400];
  va_list arguments;
  va_start(arguments, form);
  std::vsnprintf(text, sizeof text, form, arguments);
  va_end(arguments);
  ReportCondition(Severe(number), unit, text);
  // A severe condition never returns.
  std::abort();
}

int Line() { return RecordNumber(InputUnit); }

// Indexed by freedom minus 1: freedom 3 is FreedomName[2], the rotation.
constexpr const char* FreedomName[] = {"u (x displacement)", "v (y displacement)",
                                       "r (rotation)"};

}  // namespace

void CheckFilesApart() {
  if (UnitsShareFile(InputUnit, ResultsUnit)) {
    Refuse(ResultsFileIsInput, ResultsUnit, "output.dat is the same file as input.dat");
  }
}

// Both limits pass: with a capacity of 100, counts 0 and 100 are accepted and 101 is refused. The
// count then bounds loops over fixed arrays, so it is checked before the first of them.
void CheckCount(const char* what, std::int32_t count, int capacity) {
  if (count < 0 || count > capacity) {
    Refuse(CountOutOfRange, InputUnit, "line %d: %s count %d is outside 0 to %d", Line(), what,
           count, capacity);
  }
}

// NumberDofs gives a freedom with a code such as 2 no position, so the free and fixed counts would
// no longer add up to 3 * NodeCount.
void CheckRestraintCodes(const ModelStore& s, int n) {
  for (int k = 1; k <= 3; ++k) {
    if (s.NodeFix(k, n) != 0 && s.NodeFix(k, n) != 1) {
      Refuse(BadRestraintCode, InputUnit,
             "line %d: node %d has restraint code %d for %s; a code is 0 (free) or 1 (fixed)",
             Line(), n, s.NodeFix(k, n), FreedomName[k - 1]);
    }
  }
}

// The range test comes first because MeasureMember uses both node numbers as indices without
// checking them.
void CheckMemberEnds(const ModelStore& s, int m) {
  for (int end = 1; end <= 2; ++end) {
    const std::int32_t node = s.MemberNodes(end, m);
    if (node < 1 || node > s.NodeCount) {
      Refuse(MemberNodeOutOfRange, InputUnit,
             "line %d: member %d has %s node %d, outside the node numbers 1 to %d", Line(), m,
             end == 1 ? "start" : "end", node, s.NodeCount);
    }
  }
  const int i = s.MemberNodes(1, m);
  const int j = s.MemberNodes(2, m);
  if (i == j) {
    Refuse(ZeroLengthMember, InputUnit, "line %d: member %d joins node %d to itself", Line(), m,
           i);
  }
  // The length as the analysis forms it: zero for nodes at one point.
  if (MeasureMember(s, m).length == 0.0) {
    // The comparison is exact, so a very short member, say 0.001 long, passes.
    Refuse(ZeroLengthMember, InputUnit,
           "line %d: member %d has zero length: nodes %d and %d lie at the same point", Line(), m,
           i, j);
  }
}

// Direction 0 ends the list, so its node number is not looked at and may be anything.
void CheckNodalLoad(const ModelStore& s, std::int32_t node, std::int32_t direction) {
  if (direction == 0) return;
  if (direction < 1 || direction > 3) {
    Refuse(BadLoadDirection, InputUnit,
           "line %d: nodal load on node %d has direction %d; a direction is 1 (force along x), "
           "2 (force along y), 3 (moment) or 0 (end of the list)",
           Line(), node, direction);
  }
  // With both ranges kept, 3 * node - 3 + direction stays within 1 to 3 * NodeCount: node 4,
  // direction 3 gives 12.
  if (node < 1 || node > s.NodeCount) {
    Refuse(LoadNodeOutOfRange, InputUnit,
           "line %d: nodal load on node %d, outside the node numbers 1 to %d", Line(), node,
           s.NodeCount);
  }
}

void CheckMemberLoad(const ModelStore& s, std::int32_t member, MemberNumbers& firstLine) {
  if (member == 0) return;
  if (member < 1 || member > s.MemberCount) {
    Refuse(LoadMemberOutOfRange, InputUnit,
           "line %d: member load on member %d, outside the member numbers 1 to %d", Line(),
           member, s.MemberCount);
  }
  // A second record would enter the member twice in MemberLoadOrder. Refusing it also keeps
  // MemberLoadCount within MemberCount, and so within that array.
  if (firstLine(member) != 0) {
    Refuse(MemberLoadRepeated, InputUnit,
           "line %d: member %d already has a member load on line %d; give one member load "
           "record per member",
           Line(), member, firstLine(member));
  }
  firstLine(member) = Line();
}

// Needs a failedPosition of at least 1, as FreeDofList counts from 1. If the list holds global
// freedom 8 there, the text names node (8 - 1) / 3 + 1 = 3 and freedom 7 % 3 + 1 = 2, the y
// displacement.
void FormUnstableText(const ModelStore& s, char* text, std::size_t capacity) {
  const NodeFreedom at = FreedomAtPosition(s, s.Solution.failedPosition);
  std::snprintf(text, capacity,
                "the structure is unstable (a mechanism or a missing support): it has no "
                "stiffness against %s at node %d",
                FreedomName[at.freedom - 1], at.node);
}

void CheckStability(const ModelStore& s) {
  if (s.Solution.failedPosition == 0) return;
  char text[200];
  FormUnstableText(s, text, sizeof text);
  Refuse(UnstableStructure, NoUnit, "%s", text);
}

void NoteIllConditioning(double singlePrecisionError) {
  // Two significant digits, never in exponent form (the estimate is above
  // 0.1 %): 0.15, 6.8, 67, then whole percents: 100, 230.
  const double percent = singlePrecisionError * 100.0;
  char figure[40];
  // From 99.5 on, "%.2g" would round to 100 and print 1e+02, hence the change of form there.
  std::snprintf(figure, sizeof figure, percent < 99.5 ? "%.2g" : "%.0f", percent);
  char text[300];
  std::snprintf(text, sizeof text,
                "the stiffness matrix is ill-conditioned: the single-precision solution was off "
                "by an estimated %s %%, so the results were computed in full double precision",
                figure);
  ReportCondition(InfoLevel + IllConditionedStiffness, NoUnit, text);
}

}  // namespace planeframe
