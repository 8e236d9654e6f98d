// Refusal of models that planeframe cannot analyse soundly. Each check runs
// right after its record has been read and echoed; a broken one ends the run
// with a severe failure that names the line of "input.dat", the record and
// the offending value, before anything is written to "output.dat".
//
// The failure numbers lie below 256, so that a POSIX parent sees them as the
// exit status, and clear of the numbers of the run-time layer and of the
// processor exceptions (157-172).
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/model_store.h"

namespace planeframe {

inline constexpr int CountOutOfRange = 101;
inline constexpr int BadRestraintCode = 102;
inline constexpr int MemberNodeOutOfRange = 103;
inline constexpr int ZeroLengthMember = 104;
inline constexpr int BadLoadDirection = 105;
inline constexpr int LoadNodeOutOfRange = 106;
inline constexpr int LoadMemberOutOfRange = 107;
inline constexpr int MemberLoadRepeated = 108;
inline constexpr int UnstableStructure = 110;
inline constexpr int ResultsFileIsInput = 111;
inline constexpr int IllConditionedStiffness = 120;  // information only

// The node count or the member count ("node"/"member") lies outside
// 0..capacity.
void CheckCount(const char* what, std::int32_t count, int capacity);

// Every restraint code of node n is 0 or 1.
void CheckRestraintCodes(const ModelStore& s, int n);

// Both end nodes of member m lie in 1..NodeCount, differ, and stand apart.
void CheckMemberEnds(const ModelStore& s, int m);

// A nodal load record other than the terminator has a direction 1..3 and a
// node in 1..NodeCount.
void CheckNodalLoad(const ModelStore& s, std::int32_t node, std::int32_t direction);

// A member load record other than the terminator names a member in
// 1..MemberCount that has had no member load record before. firstLine(m)
// remembers the line of each member's record; all zero before the list.
void CheckMemberLoad(const ModelStore& s, std::int32_t member, MemberNumbers& firstLine);

// Refuses a results file (unit 2) that is the input file (unit 1) under
// another name, a symbolic or hard link of one to the other: the results
// would overwrite the model. Runs right after both are connected, before
// any record is read.
void CheckFilesApart();

// Refuses the structure when the solution of its free-free stiffness
// block broke down (Solution.failedPosition != 0), naming the node and
// freedom there.
void CheckStability(const ModelStore& s);

// The text of CheckStability's refusal (without the severity prefix and
// number), for a program that shows it before ending the run with
// CheckStability. Cut to capacity bytes, the closing zero included.
void FormUnstableText(const ModelStore& s, char* text, std::size_t capacity);

// Tells the user, on one information line, that the stiffness matrix is so
// ill-conditioned that the single-precision solution was off by the
// estimated relative error, and that the results come from full double
// precision instead. The run goes on.
void NoteIllConditioning(double singlePrecisionError);

}  // namespace planeframe
