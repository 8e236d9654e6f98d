/*
 * Builds the report on a solved frame as one HTML string, with its style sheet inside it.
 * RenderReportPage writes the head and the identity table, then calls the Append... helpers in the
 * order a reader meets the sections; these add to the same string, so the order of calls is the
 * order on the page. The stored model is read and never changed, and forces are multiplied by the
 * display unit's factor as they are printed, through the small Words object that also supplies the
 * labels. A frame whose solution failed gets its message, the structure and the model tables, but
 * no results. SumEquilibrium gives the summary its load and reaction totals, and FigureRulesOf
 * takes the drawing rules back out of a finished page for figures used elsewhere.
 */
#include "report/report_page.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "model/member_geometry.h"
#include "model/member_table.h"
#include "report/diagrams.h"
#include "report/figure_view.h"
#include "report/frame_figures.h"
#include "report/member_curves.h"
#include "report/serviceability.h"
#include "report/svg_writer.h"
#include "report/text_format.h"
#include "textio/formatted_io.h"

namespace planeframe {

namespace {

// FigureRulesOf reads this sheet line by line and keeps the lines that begin with "svg " or
// "svg.". A rule for drawings must therefore stand whole on one line, begin with svg in each of
// its selectors, and separate them by a comma and one blank. Rules such as "figure svg" concern
// the page's layout and stay out of that selection, as do the indented ones for print.
constexpr std::string_view PageStyle = R"(@page { size: A4 portrait; margin: 16mm 12mm 16mm; }
body { font: 10.5pt/1.4 "DejaVu Sans", "VL Gothic", "Noto Sans CJK JP", Arial, sans-serif; color: #111; max-width: 1100px; margin: 0 auto; padding: 6px 12px; }
h1 { font-size: 16pt; margin: 0 0 4px; }
h2 { font-size: 12.5pt; margin: 18px 0 6px; border-bottom: 1px solid #999; break-after: avoid; page-break-after: avoid; }
h3 { font-size: 10.5pt; margin: 12px 0 4px; break-after: avoid; page-break-after: avoid; }
p { margin: 4px 0; }
.titles q { font-weight: bold; }
.cut { color: #a04000; font-weight: bold; cursor: help; }
.identity, .summary, .equilibrium { font-family: inherit; }
.identity { font-size: 9.5pt; color: #333; border-collapse: collapse; margin: 4px 0; }
.identity th { text-align: left; background: none; border: none; padding: 0 10px 0 0; white-space: normal; }
.identity td { text-align: left; border: none; padding: 0; white-space: normal; font-family: inherit; }
.unstable-message { color: #d00000; font-weight: bold; border: 1.5px solid #d00000; padding: 6px; }
.guard-note { border-left: 4px solid #e67e22; padding-left: 8px; }
section { break-inside: auto; }
figure { margin: 0 0 10px; break-inside: avoid; page-break-inside: avoid; }
figure svg { display: block; box-sizing: border-box; max-width: 100%; height: auto; border: 1px solid #ccc; background: #fff; margin: 0 auto; }
figure svg.wide { width: 100%; }
figcaption { font-size: 9pt; color: #333; margin-top: 3px; }
table { border-collapse: collapse; font: 9pt "DejaVu Sans Mono", "VL Gothic", monospace; margin: 4px 0 10px; }
th, td { padding: 1px 7px; text-align: right; border-bottom: 1px solid #ddd; white-space: pre; }
th { border-bottom: 1px solid #555; font-weight: normal; background: #f2f2f2; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
.summary td:first-child, .summary th:first-child, .summary td:last-child { text-align: left; font-family: inherit; }
footer { margin-top: 20px; font-size: 8.5pt; color: #555; border-top: 1px solid #ccc; padding-top: 4px; }
@media print {
  body { max-width: none; padding: 0; font-size: 9.5pt; }
  figure svg { width: auto; }
  figure svg.wide { width: 100%; }
  h2 { break-before: auto; }
  table { font-size: 8pt; }
  th { white-space: normal; }
  footer { display: none; }
}
svg text { font: 11px "DejaVu Sans", "VL Gothic", Arial, sans-serif; fill: #111; paint-order: stroke; stroke: #fff; stroke-width: 3.5px; stroke-linejoin: round; }
svg text.small { font-size: 10px; }
svg .member { stroke: #222; stroke-width: 2.5; }
svg .faint { stroke: #aaa; stroke-width: 2; }
svg .member-number { fill: #fff; stroke: #222; stroke-width: 1; }
svg text.member-number-text { font-weight: bold; }
svg .node { fill: #fff; stroke: #222; stroke-width: 1.2; }
svg .support.symbol, svg .support.clamp { fill: #fff; stroke: #222; stroke-width: 1.3; }
svg .support.clamp { fill: none; stroke-width: 2; }
svg .support.wall { stroke: #222; stroke-width: 3; }
svg .support.ground { stroke: #222; stroke-width: 1.3; }
svg .support.hatch { stroke: #222; stroke-width: 0.8; }
svg .load { stroke: #c0392b; fill: #c0392b; stroke-width: 1.5; }
svg .reaction { stroke: #1e8449; fill: #1e8449; stroke-width: 2; }
svg .open { fill: none; }
svg text.load-text { fill: #a93226; }
svg text.reaction-text { fill: #145a32; font-weight: bold; }
svg .unstable { stroke: #e00000; fill: #e00000; stroke-width: 2.5; }
svg .unstable.open { fill: none; }
svg .mechanism { stroke: #e00000; stroke-width: 2; stroke-dasharray: 7 4; fill: none; }
svg .mechanism-joint { fill: #e00000; }
svg .dimension { stroke: #666; stroke-width: 0.8; }
svg text.dimension-text { fill: #444; font-size: 10px; }
svg text.unstable-text { fill: #e00000; font-weight: bold; }
svg text.not-drawn { fill: #7d3c98; font-weight: bold; }
svg .undeformed { stroke: #888; stroke-width: 1.3; stroke-dasharray: 6 4; }
svg .deformed { fill: none; stroke: #1f5fa8; stroke-width: 2.5; }
svg text.node-number { fill: #444; }
svg text.scale-note { font-size: 10.5px; }
svg .axis { stroke: #222; stroke-width: 2; }
svg .joint { fill: #222; }
svg .outline { fill: none; stroke-width: 1.3; }
svg .extreme { fill: #111; }
svg .leader { stroke: #444; stroke-width: 0.8; }
svg.diagram-M .moment { fill: #f5b041; fill-opacity: 0.55; }
svg.diagram-M .outline { stroke: #9c640c; }
svg.diagram-V .positive { fill: #5dade2; fill-opacity: 0.55; }
svg.diagram-V .negative { fill: #aed6f1; fill-opacity: 0.55; stroke: #1f618d; stroke-width: 0.8; stroke-dasharray: 3 2; }
svg.diagram-V .outline { stroke: #1f618d; }
svg.diagram-N .compression { fill: #c0392b; fill-opacity: 0.5; }
svg.diagram-N .tension { fill: #aed6f1; fill-opacity: 0.5; stroke: #1f5fa8; stroke-width: 1; stroke-dasharray: 4 3; }
svg.diagram-N .outline { stroke: #555; }
svg.diagram-N text.compression-text { fill: #922b21; font-weight: bold; }
svg.diagram-N text.tension-text { fill: #1a4f8a; font-style: italic; }
)";

// text as a CSS string in quotes, safe inside the page's <style>: quotes,
// backslashes and "<" as escapes, line ends and other controls left out.
std::string CssString(std::string_view text) {
  // Bytes from 0x80 up pass unchanged, so UTF-8 text such as Japanese titles or the "…" mark keeps
  // its characters.
  std::string out = "\"";
  for (char c : text) {
    // Compared as unsigned: where char is signed, the bytes of UTF-8 characters would be negative,
    // fall below 0x20 and be dropped as controls.
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '"') {
      // The blank belongs to the escape and ends it. Without it a following letter or digit could
      // be read as part of the number: a"b becomes a\22 b, whereas \22b would be one other
      // character.
      out += "\\22 ";
    } else if (c == '\\') {
      out += "\\5C ";
    } else if (c == '<') {
      // With "<" escaped, a title that contains "</style>" cannot end the style element early.
      out += "\\3C ";
    } else if (b < 0x20 || b == 0x7F) {
      // A bare line end would break off a CSS string and spoil the declaration it stands in.
      continue;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Shorthands for the page's words in its language.
struct Words {
  Language language;
  ForceUnit units;
  std::string_view operator()(LabelId id) const { return Label(id, language); }
  std::string Force() const { return std::string(ForceName(units)); }
  std::string Moment() const { return std::string(MomentName(units)); }
  std::string LineLoad() const { return std::string(LineLoadName(units)); }
  // Stored forces times this give the shown ones. The same factor serves moments, line loads and
  // stresses, because their lengths stay in metres whichever force unit is shown.
  double Factor() const { return ForceFactor(units); }
};

// The text is escaped here, so callers pass it raw; escaping it beforehand would show the entities
// on the page. The tag is written as it stands.
void AppendCell(std::string& out, std::string_view text, const char* tag = "td") {
  out += '<';
  out += tag;
  out += '>';
  out += EscapeHtml(text);
  out += "</";
  out += tag;
  out += '>';
}

// A table's head row, repeated by the browser on every printed page.
void OpenTable(std::string& out, std::string_view cls, std::initializer_list<std::string_view> titles) {
  // Leaves the table body open: the caller adds whole rows and then calls CloseTable. The class
  // name is written unescaped, the titles go through AppendCell.
  out += "<table class=\"";
  out += cls;
  out += "\">\n<thead><tr>";
  for (std::string_view title : titles) AppendCell(out, title, "th");
  out += "</tr></thead>\n<tbody>\n";
}

void CloseTable(std::string& out) { out += "</tbody></table>\n"; }

// One row of a table of the results file: each data field of the format
// rendered from its item as the file renders it, one cell per field.
void AppendRecordRow(std::string& out, const Format& format, std::initializer_list<OutputItem> items) {
  // Walks the format and the items side by side. A descriptor with repeat 3 takes three items, an
  // X descriptor takes none and makes no cell, and the row ends early when the items run out. The
  // items must therefore come in the format's own order.
  out += "<tr>";
  const OutputItem* item = items.begin();
  for (int k = 0; k < format.count; ++k) {
    const FieldDescriptor& d = format.descriptors[k];
    if (d.kind == 'X') continue;
    for (int r = 0; r < d.repeat && item != items.end(); ++r, ++item) {
      char field[64];
      RenderField(d, *item, field);
      // The length comes from the descriptor's width and not from a terminator, so a width must
      // not exceed the 64 characters of the buffer. The blanks that pad the number on the left are
      // then dropped, since the style sheet aligns the cells to the right.
      std::string_view text(field, static_cast<std::size_t>(d.width));
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      AppendCell(out, text);
    }
  }
  out += "</tr>\n";
}

// Must be matched by CloseSection. The id is written unescaped and has to be unique on the page,
// which matters for the ids that come from the diagram table: they may not repeat "summary",
// "structure", "reactions", "results-tables" or "member-extremes".
void OpenSection(std::string& out, std::string_view id, std::string_view heading) {
  out += "<section id=\"";
  out += id;
  out += "\">\n<h2>";
  out += EscapeHtml(heading);
  out += "</h2>\n";
}

void CloseSection(std::string& out) { out += "</section>\n"; }

// A figure and its caption; a figure too tall for a printed page in its
// bands, top first, each named by its levels, the caption under the last.
void AppendFigure(std::string& out, const Figure& figure, std::string_view caption, Language language) {
  // A figure that needs no splitting still passes through this loop, as a single band with the
  // plain caption.
  for (const Figure& band : SplitIntoBands(figure)) {
    out += band.bands > 1 ? "<figure class=\"band\">\n" : "<figure>\n";
    out += WriteSvg(band);
    out += "<figcaption>";
    if (band.bands > 1) {
      // Bands count from 1, and band k lies between bandLevels[k - 1] and bandLevels[k]. Band 2 of
      // 3 thus reads entries 2 and 1, and the last band reads entry 3, so the list needs one entry
      // more than there are bands.
      const auto k = static_cast<std::size_t>(band.band);
      std::string part = Fill(Label(LabelId::BandCaption, language),
                              {std::to_string(band.band), std::to_string(band.bands),
                               ShortNumber(band.bandLevels[k], 4), ShortNumber(band.bandLevels[k - 1], 4)});
      if (band.band == band.bands) part += " " + std::string(caption);
      out += EscapeHtml(part);
    } else {
      out += EscapeHtml(caption);
    }
    out += "</figcaption>\n</figure>\n";
  }
}

// The three restraint codes of node n with blanks between them, for example "1 1 0".
std::string RestraintText(const ModelStore& s, int n) {
  std::string text;
  for (int k = 1; k <= 3; ++k) {
    if (k > 1) text += ' ';
    text += std::to_string(s.NodeFix(k, n));
  }
  return text;
}

void AppendTitle(std::string& out, const StoredTitle& title, const Words& w) {
  // The mark stands where the stored title ends, inside the quotes.
  out += "<q>";
  out += EscapeHtml(title.text);
  if (title.cut) {
    out += "<span class=\"cut\" title=\"";
    out += EscapeHtml(w(LabelId::TitleCut));
    out += "\">…</span>";
  }
  out += "</q>";
}

// Shows the input as the model holds it, so it also serves a frame that could not be solved. Nodes
// and members are numbered from 1.
void AppendModelTables(std::string& out, const ModelStore& s, const Words& w) {
  const std::string force = w.Force();
  out += "<h3>" + EscapeHtml(w(LabelId::NodesHeading)) + "</h3>\n";
  OpenTable(out, "nodes", {w(LabelId::ColumnNode), "x (m)", "y (m)", w(LabelId::ColumnFixed),
                           "Px (" + force + ")", "Py (" + force + ")", "M (" + w.Moment() + ")"});
  for (int n = 1; n <= s.NodeCount; ++n) {
    out += "<tr>";
    AppendCell(out, std::to_string(n));
    AppendCell(out, ShortNumber(s.NodeX(n), 6));
    AppendCell(out, ShortNumber(s.NodeY(n), 6));
    AppendCell(out, RestraintText(s, n));
    for (int k = 1; k <= 3; ++k) {
      // Loads lie in one vector, three to a node, counted from 1: node 2 has entries 4, 5 and 6,
      // which is 3 * 2 - 3 + k for k = 1 to 3. Displacements and reactions are laid out the same
      // way.
      const double load = s.NodalLoads(3 * n - 3 + k);
      // A load of exactly zero leaves its cell empty; a tiny one that is not zero is still
      // printed.
      AppendCell(out, load == 0.0 ? std::string() : ShortNumber(w.Factor() * load, 6));
    }
    out += "</tr>\n";
  }
  CloseTable(out);
  // A, I and E as the member records gave them, beside the rigidities the
  // analysis uses: where a misplaced decimal point of the input shows.
  out += "<h3>" + EscapeHtml(w(LabelId::MembersHeading)) + "</h3>\n";
  OpenTable(out, "members", {w(LabelId::ColumnMember), "i", "j", "A (m²)", "I (m⁴)",
                             "E (" + std::string(StressName(w.units)) + ")", "EA (" + force + ")",
                             "EI (" + force + "·m²)", w(LabelId::ColumnLength), "w (" + w.LineLoad() + ")"});
  for (int m = 1; m <= s.MemberCount; ++m) {
    out += "<tr>";
    AppendCell(out, std::to_string(m));
    AppendCell(out, std::to_string(s.MemberNodes(1, m)));
    AppendCell(out, std::to_string(s.MemberNodes(2, m)));
    AppendCell(out, ShortNumber(s.MemberArea(m), 6));
    AppendCell(out, ShortNumber(s.MemberInertia(m), 6));
    AppendCell(out, ShortNumber(w.Factor() * s.MemberModulus(m), 6));
    AppendCell(out, ShortNumber(w.Factor() * s.MemberEA(m), 6));
    AppendCell(out, ShortNumber(w.Factor() * s.MemberEI(m), 6));
    // The length is not a stored input: it is measured from the positions of the member's nodes.
    AppendCell(out, ShortNumber(MeasureMember(s, m).length, 6));
    AppendCell(out, s.MemberUdl(m) == 0.0 ? std::string() : ShortNumber(w.Factor() * s.MemberUdl(m), 6));
    out += "</tr>\n";
  }
  CloseTable(out);
}

// The three tables of "output.dat", figure for figure (forces times the
// display unit's factor).
void AppendResultTables(std::string& out, const ModelStore& s, const Words& w) {
  const double f = w.Factor();
  const std::string force = w.Force();
  out += "<h3>" + EscapeHtml(w(LabelId::DisplacementsTable)) + "</h3>\n";
  OpenTable(out, "displacements", {w(LabelId::ColumnNode), "u(m)", "v(m)", "r(rad)"});
  for (int n = 1; n <= s.NodeCount; ++n) {
    // Displacements and rotations contain no force, so unlike the two tables that follow this one
    // has no factor.
    AppendRecordRow(out, DisplacementRowFormat,
                    {n, s.Displacements(3 * n - 2), s.Displacements(3 * n - 1), s.Displacements(3 * n)});
  }
  CloseTable(out);
  out += "<h3>" + EscapeHtml(w(LabelId::ReactionsTable)) + "</h3>\n";
  OpenTable(out, "reactions", {w(LabelId::ColumnNode), "Ru(" + force + ")", "Rv(" + force + ")", "M(" + w.Moment() + ")"});
  // Rows that print as zero, one after another, folded into one row that
  // names the nodes from the first to the last.
  const std::string zero = FieldText(ReactionField, 0.0);
  // Compares printed texts and not numbers, so a reaction left over from rounding counts as zero
  // when its digits show nothing else. The factor is applied first, as in the printed row, so a
  // small reaction may fold in tf and still show in kN.
  auto printsZero = [&](int n) {
    for (int k = 1; k <= 3; ++k) {
      if (FieldText(ReactionField, f * s.Reactions(3 * n - 3 + k)) != zero) return false;
    }
    return true;
  };
  for (int n = 1; n <= s.NodeCount; ++n) {
    // Extends the run while the following node prints as zero too. If nodes 3 to 6 do, last moves
    // from 3 to 6 and one row "3–6" stands for four. A zero node with no such neighbour after it
    // has last == n and gets an ordinary row.
    int last = n;
    while (printsZero(n) && last < s.NodeCount && printsZero(last + 1)) ++last;
    if (last > n) {
      out += "<tr class=\"folded\">";
      AppendCell(out, std::to_string(n) + "–" + std::to_string(last));
      for (int k = 1; k <= 3; ++k) AppendCell(out, zero);
      out += "</tr>\n";
      // The loop's own ++n then goes on with the node after the run.
      n = last;
      continue;
    }
    AppendRecordRow(out, ReactionRowFormat,
                    {n, f * s.Reactions(3 * n - 2), f * s.Reactions(3 * n - 1), f * s.Reactions(3 * n)});
  }
  CloseTable(out);
  out += "<h3>" + EscapeHtml(w(LabelId::MemberForcesTable)) + "</h3>\n";
  OpenTable(out, "member-forces", {w(LabelId::ColumnMember), "N1(" + force + ")", "N2(" + force + ")", "S1(" + force + ")",
                                   "S2(" + force + ")", "M1(" + w.Moment() + ")", "M2(" + w.Moment() + ")"});
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberTableRow row = MemberTableRowOf(s, m);
    AppendRecordRow(out, MemberRowFormat,
                    {m, f * row.N1, f * row.N2, f * row.S1, f * row.S2, f * row.M1, f * row.M2});
  }
  CloseTable(out);
}

void AppendExtremesTable(std::string& out, const ModelStore& s, const Words& w) {
  const double f = w.Factor();
  // This head has two rows, which OpenTable cannot make, so it is written out here. The columns
  // must agree in three places: 1 + 3 * 4 = 13 by the colspans, 13 titles in the second row, and
  // in the body the member number with four cells for each of M, V and N.
  out += "<table class=\"member-extremes\">\n<thead><tr><th></th><th colspan=\"4\">M (" + w.Moment() +
         ")</th><th colspan=\"4\">V (" + w.Force() + ")</th><th colspan=\"4\">N (" + w.Force() + ")</th></tr>\n<tr>";
  for (std::string_view title : {w(LabelId::ColumnMember), w(LabelId::ColumnMax), w(LabelId::ColumnAtX),
                                 w(LabelId::ColumnMin), w(LabelId::ColumnAtX), w(LabelId::ColumnMax),
                                 w(LabelId::ColumnAtX), w(LabelId::ColumnMin), w(LabelId::ColumnAtX),
                                 w(LabelId::ColumnMax), w(LabelId::ColumnAtX), w(LabelId::ColumnMin),
                                 w(LabelId::ColumnAtX)}) {
    AppendCell(out, title, "th");
  }
  out += "</tr></thead>\n<tbody>\n";
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberExtremes e = FindMemberExtremes(s, m);
    out += "<tr>";
    AppendCell(out, std::to_string(m));
    // The pointers refer to e, which lives as long as this turn of the loop. The order M, V, N
    // must be that of the head.
    const std::array<std::pair<const Extreme*, const FieldDescriptor*>, 3> columns = {
        {{&e.M, &MomentField}, {&e.V, &ForceField}, {&e.N, &ForceField}}};
    for (const auto& [x, field] : columns) {
      AppendCell(out, FieldText(*field, f * x->max));
      // Positions are lengths along the member and are not multiplied by the force factor.
      AppendCell(out, FieldText(PositionField, x->xMax));
      AppendCell(out, FieldText(*field, f * x->min));
      AppendCell(out, FieldText(PositionField, x->xMin));
    }
    out += "</tr>\n";
  }
  CloseTable(out);
}

// A ratio such as a span over a deflection, as whole units (488), or
// "∞"-free words for what is not finite.
std::string RatioText(double ratio) {
  // Reached when the deflection divided by is zero, for instance; a finite ratio is rounded to the
  // nearest whole number, so 487.8 gives "488".
  if (!std::isfinite(ratio)) return ShortNumber(ratio);
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", ratio);
  return text;
}

// Where a governing value lies: its member and its position from the
// member's reading start node.
// A value constant along its member (its largest and smallest print alike)
// has no position: the whole member, whichever way it was typed.
std::string WhereOnMember(const ModelStore& s, const GoverningValue& g, const Extreme& along,
                          const FieldDescriptor& field, const Words& w) {
  // Judged by the printed digits in the display unit, so differences too small to show do not
  // produce an arbitrary position.
  if (FieldText(field, w.Factor() * along.max) == FieldText(field, w.Factor() * along.min)) {
    return Fill(w(LabelId::WholeMember), {std::to_string(g.member)});
  }
  const double length = MeasureMember(s, g.member).length;
  // For a member that reads backwards the position is counted from its other end: x = 1.5 m on a
  // member of 6 m becomes 4.5 m. The node named in the text is the one this distance starts from,
  // so both must follow the same reading direction.
  const double fromStart = ReadsBackwards(s, g.member) ? length - g.x : g.x;
  return Fill(w(LabelId::AtMemberPosition), {std::to_string(g.member), FieldText(PositionField, fromStart),
                                             std::to_string(ReadingStartNode(s, g.member))});
}

void AppendSummary(std::string& out, const ModelStore& s, const Words& w) {
  // The values are multiplied by the factor again where they are printed, so they have to come
  // back in the model's own force unit although the factor is passed in here.
  const GoverningValues g = FindGoverningValues(s, w.Factor());
  OpenSection(out, "summary", w(LabelId::SummaryHeading));
  OpenTable(out, "summary", {w(LabelId::GoverningValue), w(LabelId::Value), w(LabelId::Where)});
  // Writes one governing value. The quantity function picks the curve of the member, M, V or N,
  // that WhereOnMember needs to tell a position from a value constant along the member.
  auto row = [&](LabelId name, const GoverningValue& v, const FieldDescriptor& field, const std::string& unit,
                 const Extreme& (*quantity)(const MemberExtremes&)) {
    out += "<tr>";
    AppendCell(out, w(name));
    // Member 0 means that no such value exists, for example no tension anywhere; real members
    // start at 1. The row stays, with words in place of the number.
    if (v.member == 0) {
      AppendCell(out, w(LabelId::NoneFound));
      AppendCell(out, "");
    } else {
      // Shown without its sign, since the row's name already says compression or tension.
      AppendCell(out, FieldText(field, w.Factor() * std::abs(v.value)) + " " + unit);
      // The extremes are a temporary and quantity returns a reference into it. That holds because
      // the temporary lives to the end of this whole statement; keeping the reference in a
      // variable for a later line would leave it dangling.
      AppendCell(out, WhereOnMember(s, v, quantity(FindMemberExtremes(s, v.member)), field, w));
    }
    out += "</tr>\n";
  };
  // These three capture nothing, so they convert to the plain function pointer that row takes. The
  // written return type matters: without it they would return a copy, and the conversion would
  // fail.
  auto moment = [](const MemberExtremes& e) -> const Extreme& { return e.M; };
  auto shear = [](const MemberExtremes& e) -> const Extreme& { return e.V; };
  auto axial = [](const MemberExtremes& e) -> const Extreme& { return e.N; };
  row(LabelId::LargestMoment, g.moment, MomentField, w.Moment(), moment);
  row(LabelId::LargestShear, g.shear, ForceField, w.Force(), shear);
  // Compression and tension are both taken from the axial force curve, so both rows use the same
  // function.
  row(LabelId::LargestCompression, g.compression, ForceField, w.Force(), axial);
  row(LabelId::LargestTension, g.tension, ForceField, w.Force(), axial);
  const LargestDisplacement most = FindLargestDisplacement(s);
  out += "<tr>";
  AppendCell(out, w(LabelId::LargestDisplacement));
  if (most.node == 0) {
    AppendCell(out, w(LabelId::NoneFound));
    AppendCell(out, "");
  } else {
    char mm[40];
    // Metres to millimetres: 0.01234 gives "12.34 mm".
    std::snprintf(mm, sizeof mm, "%.2f mm", 1000.0 * most.value);
    AppendCell(out, mm);
    AppendCell(out, Fill(w(LabelId::AtNodeDirection),
                         {std::to_string(most.node), w(most.direction == 1 ? LabelId::DirectionX : LabelId::DirectionY)}));
  }
  out += "</tr>\n";
  // The beam that deflects most for its span.
  const BeamDeflection beam = FindLargestBeamDeflection(s);
  out += "<tr>";
  AppendCell(out, w(LabelId::LargestBeamDeflection));
  if (beam.member == 0) {
    AppendCell(out, w(LabelId::NoneFound));
    AppendCell(out, "");
  } else {
    char mm[40];
    std::snprintf(mm, sizeof mm, "%.2f", 1000.0 * beam.deflection);
    // A span of 6 m and a deflection of 0.0123 m give "12.30" and the ratio 488. A deflection of
    // zero gives a ratio that is not finite, which RatioText handles.
    AppendCell(out, Fill(w(LabelId::DeflectionValue), {mm, RatioText(beam.span / beam.deflection)}));
    AppendCell(out, Fill(w(beam.cantilever ? LabelId::CantileverWhere : LabelId::BeamWhere),
                         {std::to_string(beam.member), ShortNumber(beam.span, 4)}));
  }
  out += "</tr>\n";
  CloseTable(out);

  // Storey drift angles, storey by storey from the lowest.
  const std::vector<StoreyDrift> drifts = FindStoreyDrifts(s);
  // Without storey drifts the heading and its note are left out too, so no empty table appears.
  if (!drifts.empty()) {
    out += "<h3>" + EscapeHtml(w(LabelId::DriftHeading)) + "</h3>\n<p>" + EscapeHtml(w(LabelId::DriftNote)) +
           "</p>\n";
    OpenTable(out, "storey-drifts", {w(LabelId::ColumnStorey), w(LabelId::ColumnLevels), w(LabelId::ColumnDrift),
                                     w(LabelId::ColumnColumn)});
    for (std::size_t k = 0; k < drifts.size(); ++k) {
      const StoreyDrift& d = drifts[k];
      out += "<tr>";
      // Storeys have no number of their own: it is the place in the list, so the order of the list
      // must run from the lowest up.
      AppendCell(out, std::to_string(k + 1));
      AppendCell(out, ShortNumber(d.bottom, 6) + " – " + ShortNumber(d.top, 6));
      AppendCell(out, DriftAngleText(d.angle));
      AppendCell(out, std::to_string(d.member));
      out += "</tr>\n";
    }
    CloseTable(out);
  }

  const EquilibriumSums sums = SumEquilibrium(s);
  out += "<h3>" + EscapeHtml(w(LabelId::EquilibriumHeading)) + "</h3>\n<p>" +
         EscapeHtml(Fill(w(LabelId::EquilibriumNote), {ScientificText(EquilibriumTolerance)})) + "</p>\n";
  OpenTable(out, "equilibrium", {"", w(LabelId::AppliedLoads), w(LabelId::Reactions), w(LabelId::Balance),
                                  w(LabelId::RelativeResidual), ""});
  // The order x, y, moment is that of the indices 0, 1, 2 in EquilibriumSums.
  const std::array<std::pair<LabelId, std::string>, 3> names = {
      {{LabelId::SumX, w.Force()}, {LabelId::SumY, w.Force()}, {LabelId::SumMoment, w.Moment()}}};
  for (int k = 0; k < 3; ++k) {
    out += "<tr>";
    AppendCell(out, std::string(w(names[k].first)) + " (" + names[k].second + ")");
    AppendCell(out, FieldText(ReactionField, w.Factor() * sums.applied[k]));
    AppendCell(out, FieldText(ReactionField, w.Factor() * sums.reacted[k]));
    // Added, not subtracted, because reactions carry their own sign: loads of -10 and reactions of
    // +10 balance to 0.
    AppendCell(out, FieldText(ReactionField, w.Factor() * (sums.applied[k] + sums.reacted[k])));
    const double relative = sums.RelativeResidual(k);
    AppendCell(out, ScientificText(relative));
    // A residual equal to the tolerance still passes. One that is not a number fails the
    // comparison and is reported as beyond it.
    AppendCell(out, w(relative <= EquilibriumTolerance ? LabelId::WithinTolerance : LabelId::BeyondTolerance));
    out += "</tr>\n";
  }
  CloseTable(out);
  CloseSection(out);
}

}  // namespace

// Both force directions are measured against the sum of their magnitudes. With loads of -10 and
// reactions of +10 vertically that scale is 20, so a horizontal remainder of 1e-9 gives 5e-11;
// against its own near-zero magnitude it would look like a gross error. Moments have another unit
// and use their own scale. With no forces at all the result is 0, which avoids dividing by zero.
double EquilibriumSums::RelativeResidual(int k) const {
  const double residual = std::abs(applied[k] + reacted[k]);
  const double scale = k == 2 ? magnitude[2] : magnitude[0] + magnitude[1];
  return scale > 0.0 ? residual / scale : 0.0;
}

// Sums loads and reactions over the whole frame, in the model's force unit, with moments taken
// about the origin of the coordinates. Applied and reacted totals are kept apart, but both feed
// the one magnitude that RelativeResidual divides by.
EquilibriumSums SumEquilibrium(const ModelStore& s) {
  EquilibriumSums sums;
  // The magnitude grows by the absolute value of each term, so it stays large where the terms
  // cancel and shows how much rounding to expect.
  auto add = [](double* sum, double* magnitude, int k, double term) {
    sum[k] += term;
    magnitude[k] += std::abs(term);
  };
  for (int n = 1; n <= s.NodeCount; ++n) {
    const double x = s.NodeX(n), y = s.NodeY(n);
    const double px = s.NodalLoads(3 * n - 2), py = s.NodalLoads(3 * n - 1), pm = s.NodalLoads(3 * n);
    add(sums.applied, sums.magnitude, 0, px);
    add(sums.applied, sums.magnitude, 1, py);
    add(sums.applied, sums.magnitude, 2, pm);
    // The moment of a force about the origin is x * Fy - y * Fx: a horizontal load of 3 at height
    // 4 gives -12. The two parts are added separately so that each counts in the magnitude.
    add(sums.applied, sums.magnitude, 2, x * py);
    add(sums.applied, sums.magnitude, 2, -y * px);
    const double rx = s.Reactions(3 * n - 2), ry = s.Reactions(3 * n - 1), rm = s.Reactions(3 * n);
    add(sums.reacted, sums.magnitude, 0, rx);
    add(sums.reacted, sums.magnitude, 1, ry);
    add(sums.reacted, sums.magnitude, 2, rm);
    add(sums.reacted, sums.magnitude, 2, x * ry);
    add(sums.reacted, sums.magnitude, 2, -y * rx);
  }
  for (int m = 1; m <= s.MemberCount; ++m) {
    if (s.MemberUdl(m) == 0.0) continue;
    const int i = s.MemberNodes(1, m), j = s.MemberNodes(2, m);
    // The member load is per metre of the member's own length and acts along the global y axis, so
    // it adds nothing to the x sum. From x = 0 to x = 4 with a length of 5 and w = -2 the
    // resultant is -10, acting at mid-member x = 2, with a moment of -20.
    const double resultant = s.MemberUdl(m) * MeasureMember(s, m).length;
    add(sums.applied, sums.magnitude, 1, resultant);
    add(sums.applied, sums.magnitude, 2, resultant * (s.NodeX(i) + s.NodeX(j)) / 2.0);
  }
  return sums;
}

std::string RenderReportPage(const ReportPageInput& input) {
  // The model is taken through its pointer without a test, so it must be set; ReportFigureRules
  // passes an empty model for this reason.
  const ModelStore& s = *input.model;
  const Words w{input.options.language, input.options.units};
  // A position other than 0 says where the solution failed. No results are read from the model in
  // that case.
  const bool unstable = input.outcome.failedPosition != 0;

  std::string page;
  page.reserve(64 * 1024);
  page += "<!DOCTYPE html>\n<html lang=\"";
  page += LanguageCode(w.language);
  // The policy lets the page load nothing from outside. Its own style block needs 'unsafe-inline';
  // without it the browser would ignore the whole sheet.
  page += "\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "style-src 'unsafe-inline'; img-src data:\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += EscapeHtml(w(LabelId::ReportOf));
  if (!input.titles[0].text.empty()) {
    page += ": ";
    page += EscapeHtml(input.titles[0].text);
  }
  // FigureRulesOf looks for exactly "<style>" with its line end, so the two must change together.
  page += "</title>\n<style>\n";
  page += PageStyle;
  // Every printed sheet names itself: the titles and the load case at the
  // top, the file with its folder, the date, the program and page n of N at
  // the bottom.
  const std::string sheetFile = input.folder.empty() ? input.inputFile
                                                     : input.folder + (input.folder.ends_with('/') || input.folder.ends_with('\\') ? "" : "/") +
                                                           input.inputFile;
  std::string stamp = input.written;
  // The separating blanks appear when there is a date before the program's name, so a missing part
  // leaves no gap.
  if (!input.version.empty()) stamp += (stamp.empty() ? "" : "  ") + std::string("planeframe-report ") + input.version;
  // Titles, paths and dates go through CssString here, not EscapeHtml, because entities are not
  // decoded inside a style element. As it drops line ends, a title cannot start a line of its own
  // that FigureRulesOf would take for a drawing rule.
  page += "@page {\n  @top-left { content: " +
          CssString(input.titles[0].text + (input.titles[0].cut ? "…" : "") + "  /  " + input.titles[1].text +
                    (input.titles[1].cut ? "…" : "")) +
          "; }\n  @top-right { content: " +
          CssString(Fill(w(LabelId::SheetLoadCase), {w.Force(), w.Moment()})) + "; }\n  @bottom-left { content: " +
          CssString(sheetFile) + "; }\n  @bottom-right { content: " +
          CssString(stamp + "  ·  " + std::string(w(LabelId::FooterPage)) + " ") +
          " counter(page) \" / \" counter(pages); }\n}\n"
          "@page { @top-left { font: 7.5pt sans-serif; vertical-align: bottom; } @top-right { font: 7.5pt sans-serif; "
          "vertical-align: bottom; text-align: right; } @bottom-left { font: 7.5pt sans-serif; vertical-align: top; } "
          "@bottom-right { font: 7.5pt sans-serif; vertical-align: top; text-align: right; } }\n";
  page += "</style>\n</head>\n<body>\n<header>\n<h1>";
  page += EscapeHtml(w(LabelId::PageTitle));
  page += "</h1>\n<p class=\"titles\">";
  page += EscapeHtml(w(LabelId::NodalLoadTitle));
  page += ": ";
  AppendTitle(page, input.titles[0], w);
  page += " &middot; ";
  page += EscapeHtml(w(LabelId::MemberLoadTitle));
  page += ": ";
  AppendTitle(page, input.titles[1], w);
  page += "</p>\n<table class=\"identity\">\n";
  // A row without a value is left out, so date and program may be empty. The values are passed
  // raw, as AppendCell escapes them.
  auto identity = [&](LabelId name, const std::string& value) {
    if (value.empty()) return;
    page += "<tr>";
    AppendCell(page, w(name), "th");
    AppendCell(page, value);
    page += "</tr>\n";
  };
  identity(LabelId::InputFile, input.inputFile + (input.folder.empty() ? "" : "  (" + std::string(w(LabelId::Folder)) + " " + input.folder + ")"));
  identity(LabelId::Written, input.written);
  identity(LabelId::Program, input.version.empty() ? "" : "planeframe-report " + input.version);
  page += "</table>\n<p>";
  page += EscapeHtml(Fill(w(LabelId::Counts), {std::to_string(s.NodeCount), std::to_string(s.MemberCount)}));
  page += ". ";
  page += EscapeHtml(Fill(w(LabelId::UnitsNote), {w.Force(), w.Moment()}));
  page += "</p>\n</header>\n";
  if (unstable) {
    page += "<p class=\"unstable-message\">";
    page += EscapeHtml(UnstableMessage(input.unstable, w.language));
    page += "</p>\n<p>";
    page += EscapeHtml(w(LabelId::UnstableNoResults));
    page += "</p>\n";
  } else if (input.outcome.solvedInDoublePrecision) {
    page += "<p class=\"guard-note\">";
    // The error is stored as a fraction and shown times 100: 0.012 becomes 1.2.
    page += EscapeHtml(Fill(w(LabelId::GuardNote), {ShortNumber(100.0 * input.outcome.singlePrecisionError, 2)}));
    page += "</p>\n";
  }

  if (!unstable) AppendSummary(page, s, w);

  OpenSection(page, "structure", w(LabelId::StructureHeading));
  // The mark of the free node goes to the drawing when the solution failed; otherwise an empty
  // mark is passed.
  AppendFigure(page, DescribeStructure(s, unstable ? input.unstable : UnstableMark{}, input.options),
               Fill(w(LabelId::CaptionStructure), {w.Force(), w.Moment()}), w.language);
  if (NumbersNeedOwnFigure(s)) {
    AppendFigure(page, DescribeNumbering(s, input.options), w(LabelId::CaptionNumbering), w.language);
  }
  // The input tables follow in both cases, as they help to find a missing support or a wrong
  // number in a frame that could not be solved.
  AppendModelTables(page, s, w);
  CloseSection(page);

  if (!unstable) {
    // The table decides which diagrams appear and in what order; a new entry there gets its
    // section without a change here.
    for (const DiagramEntry& entry : DiagramTable()) {
      std::string heading(w(entry.heading));
      // The unit joins the heading for diagrams drawn as ordinates, and for no other kind of
      // drawing.
      if (entry.drawing == DiagramDrawing::Ordinate) {
        heading += " (" + (entry.isMoment ? w.Moment() : w.Force()) + ")";
      }
      OpenSection(page, entry.sectionId, heading);
      AppendFigure(page, DescribeDiagram(s, entry.id, input.options),
                   Fill(w(entry.caption), {entry.isMoment ? w.Moment() : w.Force()}), w.language);
      CloseSection(page);
    }

    OpenSection(page, "reactions", w(LabelId::SupportReactions));
    AppendFigure(page, DescribeReactions(s, input.options),
                 Fill(w(LabelId::CaptionReactions), {w.Force(), w.Moment()}), w.language);
    CloseSection(page);

    OpenSection(page, "results-tables", w(LabelId::ResultsHeading));
    page += "<p>" + EscapeHtml(w(LabelId::ResultsNote)) + "</p>\n";
    AppendResultTables(page, s, w);
    CloseSection(page);

    OpenSection(page, "member-extremes", w(LabelId::ExtremesHeading));
    page += "<p>" + EscapeHtml(w(LabelId::ExtremesNote)) + "</p>\n";
    AppendExtremesTable(page, s, w);
    CloseSection(page);
  }
  // Seen on the screen; the print rules hide it, since the margins of the printed sheet carry the
  // same details.
  page += "<footer>";
  page += EscapeHtml(input.inputFile);
  if (!input.written.empty()) page += " &middot; " + EscapeHtml(input.written);
  if (!input.version.empty()) page += " &middot; planeframe-report " + EscapeHtml(input.version);
  page += "</footer>\n</body>\n</html>\n";
  return page;
}

// Returns the drawing rules of the page's first style block, one to a line, or an empty string
// when there is none. With a figureClass the rules are narrowed to svg elements of that class, so
// that they cannot touch other drawings in the same document.
std::string FigureRulesOf(std::string_view html, std::string_view figureClass) {
  const std::size_t begin = html.find("<style>\n");
  const std::size_t end = html.find("</style>");
  std::string rules;
  if (begin == std::string_view::npos || end == std::string_view::npos) return rules;
  // 8 is the length of "<style>" and its line end.
  std::string_view sheet = html.substr(begin + 8, end - begin - 8);
  while (!sheet.empty()) {
    const std::size_t eol = sheet.find('\n');
    const std::string_view line = sheet.substr(0, eol);
    if (line.starts_with("svg ") || line.starts_with("svg.")) {
      if (figureClass.empty()) {
        rules += line;
      } else {
        // Every selector of the rule, up to its declarations.
        const std::size_t brace = line.find('{');
        // Cutting at the brace first keeps the commas of a font list in the declarations from
        // being taken for the end of a selector.
        std::string_view selectors = line.substr(0, brace);
        while (!selectors.empty()) {
          const std::size_t comma = selectors.find(", ");
          rules += "svg.";
          rules += figureClass;
          // Replaces the leading "svg", three characters, and keeps the rest. With the class
          // "one", "svg .load" becomes "svg.one .load" and "svg.diagram-M .moment" becomes
          // "svg.one.diagram-M .moment". The last selector runs to the brace, with the blank
          // before it.
          rules += selectors.substr(3, comma == std::string_view::npos ? comma : comma - 3);
          if (comma == std::string_view::npos) break;
          rules += ", ";
          selectors.remove_prefix(comma + 2);
        }
        if (brace != std::string_view::npos) rules += line.substr(brace);
      }
      rules += '\n';
    }
    if (eol == std::string_view::npos) break;
    sheet.remove_prefix(eol + 1);
  }
  return rules;
}

// Renders a page for a model without nodes or members and takes its rules, so they cannot drift
// from those of a real report. A whole page is made on each call, so a caller that needs the rules
// often should keep the result.
std::string ReportFigureRules() {
  static const ModelStore empty{};
  ReportPageInput page;
  page.model = &empty;
  return FigureRulesOf(RenderReportPage(page));
}

}  // namespace planeframe
