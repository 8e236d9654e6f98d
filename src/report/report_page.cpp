#include "report/report_page.h"

#include <array>
#include <cmath>
#include <string_view>

#include "model/member_geometry.h"
#include "model/member_table.h"
#include "report/diagrams.h"
#include "report/frame_figures.h"
#include "report/member_curves.h"
#include "report/svg_writer.h"
#include "report/text_format.h"
#include "textio/formatted_io.h"

namespace planeframe {

namespace {

constexpr std::string_view PageStyle = R"(@page { size: A4; margin: 12mm; }
body { font: 10.5pt/1.4 "DejaVu Sans", Arial, sans-serif; color: #111; max-width: 186mm; margin: 0 auto; padding: 6px; }
h1 { font-size: 16pt; margin: 0 0 4px; }
h2 { font-size: 12.5pt; margin: 18px 0 6px; border-bottom: 1px solid #999; break-after: avoid; page-break-after: avoid; }
h3 { font-size: 10.5pt; margin: 12px 0 4px; break-after: avoid; page-break-after: avoid; }
p { margin: 4px 0; }
.titles q { font-weight: bold; }
.unstable-message { color: #d00000; font-weight: bold; border: 1.5px solid #d00000; padding: 6px; }
.guard-note { border-left: 4px solid #e67e22; padding-left: 8px; }
figure { margin: 0 0 10px; break-inside: avoid; page-break-inside: avoid; }
figure svg { display: block; width: 100%; height: auto; border: 1px solid #ccc; background: #fff; }
figcaption { font-size: 9pt; color: #333; margin-top: 3px; }
table { border-collapse: collapse; font: 9pt "DejaVu Sans Mono", monospace; margin: 4px 0 10px; }
th, td { padding: 1px 7px; text-align: right; border-bottom: 1px solid #ddd; white-space: pre; }
th { border-bottom: 1px solid #555; font-weight: normal; background: #f2f2f2; }
tr { break-inside: avoid; page-break-inside: avoid; }
.table-block { break-inside: avoid; page-break-inside: avoid; }
@media print { figure svg { max-height: 112mm; } body { padding: 0; } }
svg text { font: 11px "DejaVu Sans", Arial, sans-serif; fill: #111; paint-order: stroke; stroke: #fff; stroke-width: 3px; stroke-linejoin: round; }
svg text.small { font-size: 9.5px; stroke-width: 0; }
svg .member { stroke: #222; stroke-width: 2.5; }
svg .faint { stroke: #aaa; stroke-width: 2; }
svg .member-number { fill: #fff; stroke: #222; stroke-width: 1; }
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
svg text.reaction-text { fill: #145a32; }
svg .unstable { stroke: #e00000; fill: #e00000; stroke-width: 2.5; }
svg .unstable.open { fill: none; }
svg text.unstable-text { fill: #e00000; font-weight: bold; }
svg text.not-drawn { fill: #7d3c98; font-weight: bold; }
svg .undeformed { stroke: #888; stroke-width: 1.3; stroke-dasharray: 6 4; }
svg .deformed { fill: none; stroke: #1f5fa8; stroke-width: 2.5; }
svg text.node-number { fill: #555; }
svg text.scale-note { font-size: 10.5px; }
svg .axis { stroke: #222; stroke-width: 2; }
svg .joint { fill: #222; }
svg .outline { fill: none; stroke-width: 1.3; }
svg .extreme { fill: #111; }
svg .leader { stroke: #555; stroke-width: 0.8; }
svg.diagram-M .positive, svg.diagram-M .negative { fill: #f5b041; fill-opacity: 0.55; }
svg.diagram-M .outline { stroke: #9c640c; }
svg.diagram-V .positive, svg.diagram-V .negative { fill: #5dade2; fill-opacity: 0.5; }
svg.diagram-V .outline { stroke: #1f618d; }
svg.diagram-N .positive { fill: #e74c3c; fill-opacity: 0.45; }
svg.diagram-N .negative { fill: #3498db; fill-opacity: 0.45; }
svg.diagram-N .outline { stroke: #555; }
svg.diagram-N text.value { fill: #a93226; }
svg.diagram-N text.negative-text { fill: #1f5fa8; }
)";

// A load title as the page shows it: decoded, without the blanks and zero
// bytes that pad it to its field.
std::string_view TrimTitle(std::string_view title) {
  while (!title.empty() && (title.back() == ' ' || title.back() == '\0')) title.remove_suffix(1);
  while (!title.empty() && (title.front() == ' ' || title.front() == '\0')) title.remove_prefix(1);
  return title;
}

void AppendCell(std::string& out, std::string_view text, const char* tag = "td") {
  out += '<';
  out += tag;
  out += '>';
  out += EscapeHtml(text);
  out += "</";
  out += tag;
  out += '>';
}

void AppendHeaderRow(std::string& out, std::initializer_list<std::string_view> titles) {
  out += "<tr>";
  for (std::string_view title : titles) AppendCell(out, title, "th");
  out += "</tr>\n";
}

// One row of a table of the results file: each data field of the format
// rendered from its item as the file renders it, one cell per field.
void AppendRecordRow(std::string& out, const Format& format,
                     std::initializer_list<OutputItem> items) {
  out += "<tr>";
  const OutputItem* item = items.begin();
  for (int k = 0; k < format.count; ++k) {
    const FieldDescriptor& d = format.descriptors[k];
    if (d.kind == 'X') continue;
    for (int r = 0; r < d.repeat && item != items.end(); ++r, ++item) {
      char field[64];
      RenderField(d, *item, field);
      std::string_view text(field, static_cast<std::size_t>(d.width));
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      AppendCell(out, text);
    }
  }
  out += "</tr>\n";
}

void OpenSection(std::string& out, std::string_view id, std::string_view heading) {
  out += "<section id=\"";
  out += id;
  out += "\">\n<h2>";
  out += EscapeHtml(heading);
  out += "</h2>\n";
}

void CloseSection(std::string& out) { out += "</section>\n"; }

void OpenFigureBlock(std::string& out) { out += "<figure>\n"; }

void CloseFigureBlock(std::string& out, std::string_view caption) {
  out += "<figcaption>";
  out += EscapeHtml(caption);
  out += "</figcaption>\n</figure>\n";
}

// A section that holds one drawing, made by draw(), with its caption.
template <typename Draw>
void AppendFigureSection(std::string& out, std::string_view id, std::string_view heading,
                         std::string_view caption, Draw draw) {
  OpenSection(out, id, heading);
  OpenFigureBlock(out);
  draw();
  CloseFigureBlock(out, caption);
  CloseSection(out);
}

std::string RestraintText(const ModelStore& s, int n) {
  std::string text;
  for (int k = 1; k <= 3; ++k) {
    if (k > 1) text += ' ';
    text += std::to_string(s.NodeFix(k, n));
  }
  return text;
}

void AppendModelTables(std::string& out, const ModelStore& s) {
  out += "<div class=\"table-block\"><h3>Nodes</h3>\n<table class=\"nodes\">\n";
  AppendHeaderRow(out, {"node", "x (m)", "y (m)", "u v r fixed", "Px (tf)", "Py (tf)", "M (tf·m)"});
  for (int n = 1; n <= s.NodeCount; ++n) {
    out += "<tr>";
    AppendCell(out, std::to_string(n));
    AppendCell(out, ShortNumber(s.NodeX(n), 6));
    AppendCell(out, ShortNumber(s.NodeY(n), 6));
    AppendCell(out, RestraintText(s, n));
    for (int k = 1; k <= 3; ++k) {
      const double load = s.NodalLoads(3 * n - 3 + k);
      AppendCell(out, load == 0.0 ? std::string() : ShortNumber(load, 6));
    }
    out += "</tr>\n";
  }
  out += "</table></div>\n<div class=\"table-block\"><h3>Members</h3>\n<table class=\"members\">\n";
  AppendHeaderRow(out, {"member", "i", "j", "EA (tf)", "EI (tf·m²)", "L (m)", "w (tf/m)"});
  for (int m = 1; m <= s.MemberCount; ++m) {
    out += "<tr>";
    AppendCell(out, std::to_string(m));
    AppendCell(out, std::to_string(s.MemberNodes(1, m)));
    AppendCell(out, std::to_string(s.MemberNodes(2, m)));
    AppendCell(out, ShortNumber(s.MemberEA(m), 6));
    AppendCell(out, ShortNumber(s.MemberEI(m), 6));
    AppendCell(out, ShortNumber(MeasureMember(s, m).length, 6));
    AppendCell(out, s.MemberUdl(m) == 0.0 ? std::string() : ShortNumber(s.MemberUdl(m), 6));
    out += "</tr>\n";
  }
  out += "</table></div>\n";
}

// The three tables of "output.dat", figure for figure.
void AppendResultTables(std::string& out, const ModelStore& s) {
  out += "<div class=\"table-block\"><h3>節点変位 (nodal displacements)</h3>\n<table class=\"displacements\">\n";
  AppendHeaderRow(out, {"NO.", "u(m)", "v(m)", "r(rad)"});
  for (int n = 1; n <= s.NodeCount; ++n) {
    AppendRecordRow(out, DisplacementRowFormat,
                    {n, s.Displacements(3 * n - 2), s.Displacements(3 * n - 1), s.Displacements(3 * n)});
  }
  out += "</table></div>\n<div class=\"table-block\"><h3>支点反力 (support reactions)</h3>\n<table class=\"reactions\">\n";
  AppendHeaderRow(out, {"NO.", "Ru(tf)", "Rv(tf)", "M(tf-m)"});
  for (int n = 1; n <= s.NodeCount; ++n) {
    AppendRecordRow(out, ReactionRowFormat,
                    {n, s.Reactions(3 * n - 2), s.Reactions(3 * n - 1), s.Reactions(3 * n)});
  }
  out += "</table></div>\n<div class=\"table-block\"><h3>断面力 (member end forces)</h3>\n<table class=\"member-forces\">\n";
  AppendHeaderRow(out, {"NO.", "N1(tf)", "N2(tf)", "S1(tf)", "S2(tf)", "M1(tfm)", "M2(tfm)"});
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberTableRow row = MemberTableRowOf(s, m);
    AppendRecordRow(out, MemberRowFormat, {m, row.N1, row.N2, row.S1, row.S2, row.M1, row.M2});
  }
  out += "</table></div>\n";
}

void AppendExtremesTable(std::string& out, const ModelStore& s) {
  out += "<div class=\"table-block\"><table class=\"member-extremes\">\n<tr><th></th><th colspan=\"4\">M (tf·m)</th>"
         "<th colspan=\"4\">V (tf)</th><th colspan=\"4\">N (tf), compression positive</th></tr>\n";
  AppendHeaderRow(out, {"member", "max", "at x", "min", "at x", "max", "at x", "min", "at x", "max",
                        "at x", "min", "at x"});
  for (int m = 1; m <= s.MemberCount; ++m) {
    const MemberExtremes e = FindMemberExtremes(s, m);
    out += "<tr>";
    AppendCell(out, std::to_string(m));
    const std::array<std::pair<const Extreme*, const FieldDescriptor*>, 3> columns = {
        {{&e.M, &MomentField}, {&e.V, &ForceField}, {&e.N, &ForceField}}};
    for (const auto& [x, field] : columns) {
      AppendCell(out, FieldText(*field, x->max));
      AppendCell(out, FieldText(PositionField, x->xMax));
      AppendCell(out, FieldText(*field, x->min));
      AppendCell(out, FieldText(PositionField, x->xMin));
    }
    out += "</tr>\n";
  }
  out += "</table></div>\n";
}

}  // namespace

std::string RenderReportPage(const ReportPageInput& input) {
  const ModelStore& s = *input.model;
  const bool unstable = input.outcome.failedPosition != 0;
  const std::string_view first = TrimTitle(input.titles[0]);
  const std::string_view second = TrimTitle(input.titles[1]);

  std::string page;
  page.reserve(64 * 1024);
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "style-src 'unsafe-inline'; img-src data:\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += "planeframe report";
  if (!first.empty()) {
    page += ": ";
    page += EscapeHtml(first);
  }
  page += "</title>\n<style>\n";
  page += PageStyle;
  page += "</style>\n</head>\n<body>\n<header>\n<h1>Plane frame: linear static analysis</h1>\n";
  page += "<p class=\"titles\">Nodal loads: <q>";
  page += EscapeHtml(first);
  page += "</q> &middot; member loads: <q>";
  page += EscapeHtml(second);
  page += "</q></p>\n<p>";
  page += std::to_string(s.NodeCount) + (s.NodeCount == 1 ? " node, " : " nodes, ");
  page += std::to_string(s.MemberCount) + (s.MemberCount == 1 ? " member" : " members");
  page += ". Units: m, tf, tf·m, rad. Global x to the right, y up, moments and rotations "
          "counterclockwise positive.</p>\n</header>\n";
  if (unstable) {
    page += "<p class=\"unstable-message\">";
    page += EscapeHtml(input.unstableMessage);
    page += "</p>\n<p>The structure and its loads are drawn below; there are no results.</p>\n";
  } else if (input.outcome.solvedInDoublePrecision) {
    page += "<p class=\"guard-note\">The stiffness matrix is ill-conditioned: the "
            "single-precision solution was off by an estimated ";
    page += EscapeHtml(ShortNumber(100.0 * input.outcome.singlePrecisionError, 2));
    page += " %, so the results were computed in full double precision.</p>\n";
  }

  OpenSection(page, "structure", "Structure and loads");
  OpenFigureBlock(page);
  UnstableMark mark;
  if (unstable) {
    mark.node = input.unstableNode;
    mark.freedom = input.unstableFreedom;
    mark.message = input.unstableMessage;
  }
  const DrawingOptions options;
  page += WriteSvg(DescribeStructure(s, mark, options));
  CloseFigureBlock(page,
                   "Nodes in circles, members in boxes, each member running from its end i to its "
                   "end j as listed below. Supports: hatched wall fixed; triangle pin; triangle on "
                   "rollers a roller (on a horizontal or a vertical surface); block on rollers a "
                   "guided support that holds the rotation and slides; square round the joint a "
                   "restraint of the rotation only. Nodal forces and moments in red with their "
                   "values (tf, tf·m), member loads as rows of arrows with w (tf per m of member "
                   "length, along global y).");
  AppendModelTables(page, s);
  CloseSection(page);

  if (!unstable) {
    AppendFigureSection(page, "deformed-shape", "Deformed shape",
                        "Undeformed frame dashed; deformed shape solid, from the elastic curve of "
                        "each member (end displacements and rotations with the member's own load), "
                        "magnified by the factor written on the drawing.",
                        [&] { page += WriteSvg(DescribeDiagram(s, DiagramId::Deformed, options)); });

    AppendFigureSection(page, "bending-moment", "Bending moment M (tf·m)",
                        "Drawn on the tension side of each member. Signs as M1 and M2 of the member "
                        "table: positive M puts the right-hand side of the member, walking from end i "
                        "to end j, in tension. Values at both ends; a loaded member's interior "
                        "extreme with its position x (m) from end i.",
                        [&] { page += WriteSvg(DescribeDiagram(s, DiagramId::Moment, options)); });

    AppendFigureSection(page, "shear-force", "Shear force V (tf)",
                        "Signs as S1 and S2 of the member table; positive V drawn on the left-hand "
                        "side of the member walking from end i to end j (its +y side). Values at both "
                        "ends.",
                        [&] { page += WriteSvg(DescribeDiagram(s, DiagramId::Shear, options)); });

    AppendFigureSection(page, "axial-force", "Axial force N (tf)",
                        "Compression positive, as N1 and N2 of the member table: compression red, "
                        "drawn on the left-hand side of the member walking from end i to end j; "
                        "tension blue, negative, on its right-hand side. Values at both ends.",
                        [&] { page += WriteSvg(DescribeDiagram(s, DiagramId::Axial, options)); });

    AppendFigureSection(page, "reactions", "Support reactions",
                        "The force and moment that each support exerts on the frame, arrows in the "
                        "direction in which they act, with the values of the reaction table (tf, "
                        "tf·m, counterclockwise positive).",
                        [&] { page += WriteSvg(DescribeReactions(s, options)); });

    OpenSection(page, "results-tables", "Results tables");
    page += "<p>The figures of <code>output.dat</code>, digit for digit. Member end forces in the "
            "member's axes: N positive in compression, S the shear forces, M1 and M2 the bending "
            "moments at ends i and j.</p>\n";
    AppendResultTables(page, s);
    CloseSection(page);

    OpenSection(page, "member-extremes", "Member extremes");
    page += "<p>The largest and smallest M, V and N along each member, each with its position x "
            "(m) measured from end i.</p>\n";
    AppendExtremesTable(page, s);
    CloseSection(page);
  }
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace planeframe
