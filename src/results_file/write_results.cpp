#include "results_file/write_results.h"

#include <string_view>

#include "model/member_table.h"
#include "textio/formatted_io.h"
#include "textio/free_form_io.h"
#include "textio/units.h"

namespace planeframe {

namespace {

using namespace std::string_view_literals;

// The headings are Shift_JIS bytes, written as they are.
constexpr std::string_view DisplacementHeading = "\x90\xDF\x93\x5F\x95\xCF\x88\xCA "sv;  // 節点変位
constexpr std::string_view ReactionHeading = "\x8E\x78\x93\x5F\x94\xBD\x97\xCD "sv;      // 支点反力
constexpr std::string_view MemberForceHeading = "\x92\x66\x96\xCA\x97\xCD "sv;            // 断面力

constexpr std::string_view DisplacementTitles = "     NO.   u(m)        v(m)        r(rad)   "sv;
constexpr std::string_view ReactionTitles = "     NO.     Ru(tf)      Rv(tf)      M(tf-m)   "sv;

// One table of three values per node (displacements or reactions), after an
// empty line, its heading and its column titles; every node has a row.
void WriteNodeTable(std::string_view heading, std::string_view titles, const Format& rowFormat,
                    const DofReals& values, std::int32_t NodeCount) {
  WriteFreeForm(ResultsUnit);
  WriteFreeForm(ResultsUnit, heading);
  WriteFreeForm(ResultsUnit, titles);
  for (int i = 1; i <= NodeCount; ++i) {
    WriteFormatted(ResultsUnit, rowFormat, {i, values(3 * i - 2), values(3 * i - 1), values(3 * i)});
  }
}

}  // namespace

void WriteResults(const ModelStore& s) {
  WriteNodeTable(DisplacementHeading, DisplacementTitles, DisplacementRowFormat, s.Displacements,
                 s.NodeCount);
  WriteNodeTable(ReactionHeading, ReactionTitles, ReactionRowFormat, s.Reactions, s.NodeCount);

  WriteFreeForm(ResultsUnit);
  WriteFreeForm(ResultsUnit, MemberForceHeading);
  WriteFormatted(ResultsUnit, MemberHeaderFormat,
                 {"NO."sv, "N1(tf)"sv, "N2(tf)"sv, "S1(tf)"sv, "S2(tf)"sv, "M1(tfm)"sv, "M2(tfm)"sv});
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberTableRow row = MemberTableRowOf(s, m);
    WriteFormatted(ResultsUnit, MemberRowFormat,
                   {m, row.N1, row.N2, row.S1, row.S2, row.M1, row.M2});
  }
}

}  // namespace planeframe
