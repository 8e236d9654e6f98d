/*
 * Builds the report of a frame model as one HTML string, from the head and style sheet through
 * tables and figures to the footer. RenderFrameReportPage decides once whether there are results
 * to show, then walks the load cases, combinations and envelopes in the model's order. The helpers
 * append to the end of that same string, so the order of calls is the order on the page, and an
 * opened section or table must be closed before the next begins. Figures are described elsewhere
 * and become SVG in AppendFigure, while the tables read the results directly. Forces and moments
 * of the results are multiplied by the display unit's force factor as they are written;
 * displacements and the model's own data are not.
 */
#include "report/frame_report_page.h"

#include <array>
#include <cmath>
#include <string_view>

#include "report/diagrams.h"
#include "report/frame_model_figures.h"
#include "report/model_units.h"
#include "report/report_page.h"
#include "report/svg_writer.h"
#include "report/text_format.h"

namespace planeframe {
namespace {

// A frame of more members than this gets no figures of its results (each
// would be a tangle of labels, and the page too large for a browser to
// show), and one of more than the second no tables of them either:
// results.json holds every value.
constexpr std::size_t MostMembersDrawn = 400;
// Both limits are inclusive: 400 members still get figures, 401 to 2000 get tables with a note in
// place of the figures, and 2001 get the note that the tables are left out. The load figures keep
// to the first limit as well, but the structure's figure and the tables of the model itself are
// written at any size. This limit must stay at or above the first, since AppendResult draws its
// figures before it looks at this one.
constexpr std::size_t MostMembersShown = 2000;

// The raw string ends at the first closing parenthesis followed directly by a double quote, so no
// rule may contain that pair. Order matters between rules of equal weight, where the later one
// wins: the open rule has to follow load and reaction to take the fill off an element that carries
// both classes, and the clamp's own rule has to follow the one it shares with symbol. The unstable
// rule comes after open, which is why it needs a separate rule for unstable and open together.
constexpr std::string_view PageStyle = R"(@page { size: A4 portrait; margin: 12mm 12mm 16mm; }
@page { @bottom-right { content: counter(page) " / " counter(pages); font: 8pt sans-serif; } }
body { font: 10.5pt/1.4 "DejaVu Sans", "VL Gothic", "Noto Sans CJK JP", Arial, sans-serif; color: #111; max-width: 1100px; margin: 0 auto; padding: 6px 12px; }
h1 { font-size: 16pt; margin: 0 0 4px; }
h2 { font-size: 13pt; margin: 22px 0 6px; border-bottom: 2px solid #777; break-after: avoid; page-break-after: avoid; }
h3 { font-size: 10.5pt; margin: 12px 0 4px; break-after: avoid; page-break-after: avoid; }
p { margin: 4px 0; }
.titles q { font-weight: bold; }
.identity { font-size: 9.5pt; color: #333; border-collapse: collapse; margin: 4px 0; font-family: inherit; }
.identity th { text-align: left; background: none; border: none; padding: 0 10px 0 0; white-space: normal; }
.identity td { text-align: left; border: none; padding: 0; white-space: normal; font-family: inherit; }
.unstable-message { color: #d00000; font-weight: bold; border: 1.5px solid #d00000; padding: 6px; }
nav ul { margin: 2px 0; padding-left: 20px; columns: 2; }
section.result, section.envelope, section.load-case, section.combination { break-before: auto; }
figure { margin: 0 0 10px; break-inside: avoid; page-break-inside: avoid; }
figure svg { display: block; max-width: 100%; height: auto; border: 1px solid #ccc; background: #fff; margin: 0 auto; }
figure svg.wide { width: 100%; }
figcaption { font-size: 9pt; color: #333; margin-top: 3px; }
table { border-collapse: collapse; font: 9pt "DejaVu Sans Mono", "VL Gothic", monospace; margin: 4px 0 10px; }
th, td { padding: 1px 7px; text-align: right; border-bottom: 1px solid #ddd; white-space: pre; }
th { border-bottom: 1px solid #555; font-weight: normal; background: #f2f2f2; }
td.text, th.text { text-align: left; font-family: "DejaVu Sans", "VL Gothic", sans-serif; white-space: normal; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
footer { margin-top: 20px; font-size: 8.5pt; color: #555; border-top: 1px solid #ccc; padding-top: 4px; }
@media print {
  body { max-width: none; padding: 0; font-size: 9.5pt; }
  figure svg { max-height: 230mm; width: auto; }
  figure svg.wide { width: 100%; }
  nav, footer { display: none; }
}
svg text { font: 11px "DejaVu Sans", "VL Gothic", Arial, sans-serif; fill: #111; paint-order: stroke; stroke: #fff; stroke-width: 3.5px; stroke-linejoin: round; }
svg text.small { font-size: 9.5px; }
svg .member { stroke: #222; stroke-width: 2.5; }
svg .faint { stroke: #aaa; stroke-width: 2; }
svg text.member-number-text { font-weight: bold; }
svg .node { fill: #fff; stroke: #222; stroke-width: 1.2; }
svg .hinge { fill: #fff; stroke: #222; stroke-width: 1.5; }
svg .support.symbol, svg .support.clamp { fill: #fff; stroke: #222; stroke-width: 1.3; }
svg .support.clamp { fill: none; stroke-width: 2; }
svg .support.wall { stroke: #222; stroke-width: 3; }
svg .support.ground { stroke: #222; stroke-width: 1.3; }
svg .support.hatch { stroke: #222; stroke-width: 0.8; }
svg .support.spring { fill: none; stroke: #222; stroke-width: 1.3; }
svg .load { stroke: #c0392b; fill: #c0392b; stroke-width: 1.5; }
svg polyline.load { fill: none; }
svg .load-point { fill: #c0392b; }
svg .settlement { stroke: #7d3c98; fill: #7d3c98; stroke-width: 2; }
svg text.settlement-text { fill: #6c3483; font-weight: bold; }
svg text.temperature-text { fill: #b9770e; font-style: italic; }
svg .reaction { stroke: #1e8449; fill: #1e8449; stroke-width: 2; }
svg .open { fill: none; }
svg text.load-text { fill: #a93226; }
svg text.reaction-text { fill: #145a32; font-weight: bold; }
svg .unstable { stroke: #e00000; fill: #e00000; stroke-width: 2.5; }
svg .unstable.open { fill: none; }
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
svg.envelope .envelope-max { fill: #c0392b; fill-opacity: 0.45; stroke: none; }
svg.envelope .envelope-min { fill: #2e86c1; fill-opacity: 0.45; stroke: none; }
svg.envelope .envelope-max-line { stroke: #922b21; }
svg.envelope .envelope-min-line { stroke: #1a5276; stroke-dasharray: 4 2; }
svg.envelope text.envelope-max-text { fill: #922b21; }
svg.envelope text.envelope-min-text { fill: #1a5276; }
)";

// Binds a language to the label lookup, so that w(id) gives the text in the page's language. The
// units are held by reference, so a Words must not outlive the input it was made from.
struct Words {
  Language language;
  const ModelDisplayUnits& units;
  std::string_view operator()(LabelId id) const { return Label(id, language); }
};

// Tables carry six significant digits where ModelNumber by default gives four.
std::string Number(double value) { return ModelNumber(value, 6); }

// The text is escaped here, so callers pass it plain; escaping it beforehand would show the
// entities to the reader. The tag and class go out as they are and must be fixed names from the
// code.
void AppendCell(std::string& out, std::string_view text, const char* tag = "td", const char* cls = nullptr) {
  out += '<';
  out += tag;
  if (cls != nullptr) {
    out += " class=\"";
    out += cls;
    out += '"';
  }
  out += '>';
  out += EscapeHtml(text);
  out += "</";
  out += tag;
  out += '>';
}

// The titles are views, often of strings built in the call itself such as "x (" + length + ")".
// Those temporaries last until the call returns, so the titles must be written out here and not
// kept. Each body row has to supply as many cells as there are titles, in the same order.
void OpenTable(std::string& out, std::string_view cls, std::initializer_list<std::string_view> titles) {
  out += "<table class=\"";
  out += cls;
  out += "\">\n<thead><tr>";
  for (std::string_view title : titles) AppendCell(out, title, "th");
  out += "</tr></thead>\n<tbody>\n";
}

void CloseTable(std::string& out) { out += "</tbody></table>\n"; }

void Heading(std::string& out, const char* tag, std::string_view text) {
  out += '<';
  out += tag;
  out += '>';
  out += EscapeHtml(text);
  out += "</";
  out += tag;
  out += ">\n";
}

void Paragraph(std::string& out, std::string_view text) {
  out += "<p>";
  out += EscapeHtml(text);
  out += "</p>\n";
}

// The SVG goes in as markup, unescaped, while the caption is plain text and is escaped.
void AppendFigure(std::string& out, const Figure& figure, std::string_view caption) {
  out += "<figure>\n";
  out += WriteSvg(figure);
  out += "<figcaption>";
  out += EscapeHtml(caption);
  out += "</figcaption>\n</figure>\n";
}

// Lists the three freedoms in the order u, v, rotation, joined by commas, with the stiffness given
// for a spring. The text is built for a free node too and then dropped, because only a fixed or
// sprung freedom sets the flag; such a node's cell stays blank instead of saying three times that
// it is free.
std::string SupportText(const FrameNode& node, const Words& w) {
  std::string text;
  bool any = false;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) text += ", ";
    const FreedomSupport& s = node.support[k];
    switch (s.restraint) {
      case Restraint::Free: text += w(LabelId::SupportFree); break;
      case Restraint::Fixed: text += w(LabelId::SupportFixed); any = true; break;
      case Restraint::Spring: text += Fill(w(LabelId::SupportSpring), {Number(s.stiffness)}); any = true; break;
    }
  }
  if (!any) return "";
  // The angle is added only when it turns the support's axes away from the model's; at zero there
  // is nothing to tell.
  if (node.supportAngle != 0.0) text += "; " + Fill(w(LabelId::SupportAngle), {Number(node.supportAngle)});
  return text;
}

// The switch has no default, so that a compiler can warn when a kind is added without a case. The
// return after it covers a value outside the enumerators.
std::string_view KindName(LoadCaseKind kind, const Words& w) {
  switch (kind) {
    case LoadCaseKind::Dead: return w(LabelId::KindDead);
    case LoadCaseKind::Live: return w(LabelId::KindLive);
    case LoadCaseKind::Snow: return w(LabelId::KindSnow);
    case LoadCaseKind::Wind: return w(LabelId::KindWind);
    case LoadCaseKind::Seismic: return w(LabelId::KindSeismic);
    case LoadCaseKind::Other: return w(LabelId::KindOther);
  }
  return w(LabelId::KindOther);
}

// The index is 0-based. One that is negative or past the end gives a question mark, so the page
// can still be written.
std::string CaseName(const FrameModel& model, int k) {
  return k >= 0 && static_cast<std::size_t>(k) < model.loadCases.size() ? model.loadCases[k].name : "?";
}

// Also names the governing combination of an envelope value, where an index that points at no
// combination shows as a question mark.
std::string CombinationName(const FrameModel& model, int k) {
  return k >= 0 && static_cast<std::size_t>(k) < model.combinations.size() ? model.combinations[k].name : "?";
}

// "1.2 D + 1.6 L", the order of the file.
std::string FactorsText(const FrameModel& model, const Combination& c) {
  std::string text;
  for (std::size_t k = 0; k < c.terms.size(); ++k) {
    double factor = c.terms[k].factor;
    // From the second term on, the sign moves into the joining text and the factor is written as a
    // magnitude: factors 1.2 and -0.5 on D and W give "1.2 × D − 0.5 × W", not "+ -0.5". A
    // negative first factor keeps its own sign, having nothing before it.
    if (k > 0) {
      text += factor < 0.0 ? " − " : " + ";
      factor = std::abs(factor);
    }
    text += Number(factor) + " × " + CaseName(model, c.terms[k].loadCase);
  }
  return text;
}

// Members name their nodes from 1, so the valid range is 1 to the node count and 1 is taken off to
// index. A member with a node outside that range gets length 0. Nodes at (0, 0) and (3, 4) give 5.
double MemberLength(const FrameModel& model, const FrameMember& member) {
  const auto valid = [&](int n) { return n >= 1 && static_cast<std::size_t>(n) <= model.nodes.size(); };
  if (!valid(member.i) || !valid(member.j)) return 0.0;
  return std::hypot(model.nodes[member.j - 1].x - model.nodes[member.i - 1].x,
                    model.nodes[member.j - 1].y - model.nodes[member.i - 1].y);
}

// Writes the input as the model holds it, in its own units, so a reader can check what was solved.
// It needs no results and is called for a mechanism too.
void AppendModelTables(std::string& out, const FrameModel& model, const Words& w) {
  const std::string& length = w.units.length;
  Heading(out, "h3", w(LabelId::NodesHeading));
  OpenTable(out, "nodes", {w(LabelId::ColumnNode), "x (" + length + ")", "y (" + length + ")", w(LabelId::ColumnSupport)});
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const FrameNode& node = model.nodes[n];
    out += "<tr>";
    // Rows are numbered from 1, which makes this number the one that the i and j columns of the
    // members table refer to.
    AppendCell(out, std::to_string(n + 1));
    AppendCell(out, Number(node.x));
    AppendCell(out, Number(node.y));
    AppendCell(out, SupportText(node, w), "td", "text");
    out += "</tr>\n";
  }
  CloseTable(out);

  Heading(out, "h3", w(LabelId::MembersHeading));
  OpenTable(out, "members", {w(LabelId::ColumnMember), "i", "j", w(LabelId::ColumnSection), w(LabelId::ColumnMaterial),
                             w(LabelId::ColumnReleases), "L (" + length + ")"});
  for (std::size_t m = 0; m < model.members.size(); ++m) {
    const FrameMember& member = model.members[m];
    out += "<tr>";
    AppendCell(out, std::to_string(m + 1));
    AppendCell(out, std::to_string(member.i));
    AppendCell(out, std::to_string(member.j));
    // Sections and materials are indexed from 0, unlike the nodes, and the table shows their
    // names. An index outside the list shows as a question mark.
    const auto name = [](const auto& list, int k) {
      return k >= 0 && static_cast<std::size_t>(k) < list.size() ? list[k].name : std::string("?");
    };
    AppendCell(out, name(model.sections, member.section), "td", "text");
    AppendCell(out, name(model.materials, member.material), "td", "text");
    std::string releases;
    for (int end = 0; end < 2; ++end) {
      if (end > 0) releases += ", ";
      releases += w(member.releases[end] == EndRelease::Hinge ? LabelId::ReleaseHinge : LabelId::ReleaseRigid);
    }
    AppendCell(out, releases, "td", "text");
    AppendCell(out, Number(MemberLength(model, member)));
    out += "</tr>\n";
  }
  CloseTable(out);

  Heading(out, "h3", w(LabelId::SectionsHeading));
  OpenTable(out, "sections", {w(LabelId::ColumnName), "A (" + length + "²)", "I (" + length + "⁴)",
                              std::string(w(LabelId::ColumnDepth)) + " (" + length + ")"});
  for (const FrameSection& s : model.sections) {
    out += "<tr>";
    AppendCell(out, s.name, "td", "text");
    AppendCell(out, Number(s.area));
    AppendCell(out, Number(s.inertia));
    // A depth of 0 leaves the cell blank, so that it is not read as a measured value. Expansion
    // and unit weight in the materials table are treated the same way, whereas area, inertia and
    // modulus are written even when zero.
    AppendCell(out, s.depth == 0.0 ? std::string() : Number(s.depth));
    out += "</tr>\n";
  }
  CloseTable(out);

  // E and the unit weight in the model's own units: the page converts the
  // results' forces only.
  Heading(out, "h3", w(LabelId::MaterialsHeading));
  OpenTable(out, "materials", {w(LabelId::ColumnName), "E", w(LabelId::ColumnExpansion), w(LabelId::ColumnUnitWeight)});
  for (const FrameMaterial& m : model.materials) {
    out += "<tr>";
    AppendCell(out, m.name, "td", "text");
    AppendCell(out, Number(m.modulus));
    AppendCell(out, m.expansion == 0.0 ? std::string() : Number(m.expansion));
    AppendCell(out, m.unitWeight == 0.0 ? std::string() : Number(m.unitWeight));
    out += "</tr>\n";
  }
  CloseTable(out);

  Heading(out, "h3", w(LabelId::LoadCasesHeading));
  OpenTable(out, "load-cases", {w(LabelId::ColumnName), w(LabelId::ColumnKind)});
  for (const LoadCase& c : model.loadCases) {
    out += "<tr>";
    AppendCell(out, c.name, "td", "text");
    AppendCell(out, KindName(c.kind, w), "td", "text");
    out += "</tr>\n";
  }
  CloseTable(out);
  // A model may have no combinations or no envelopes, and then its table is left out whole rather
  // than shown with a head and no rows.
  if (!model.combinations.empty()) {
    OpenTable(out, "combinations", {w(LabelId::ColumnCombination), w(LabelId::ColumnFactors)});
    for (const Combination& c : model.combinations) {
      out += "<tr>";
      AppendCell(out, c.name, "td", "text");
      AppendCell(out, FactorsText(model, c), "td", "text");
      out += "</tr>\n";
    }
    CloseTable(out);
  }
  if (!model.envelopes.empty()) {
    OpenTable(out, "envelopes", {w(LabelId::ColumnName), w(LabelId::ColumnCombination)});
    for (const Envelope& e : model.envelopes) {
      std::string names;
      // The separator goes in front of each name but the first: combinations 0 and 2 named C1 and
      // C3 give "C1, C3".
      for (int c : e.combinations) names += (names.empty() ? "" : ", ") + CombinationName(model, c);
      out += "<tr>";
      AppendCell(out, e.name, "td", "text");
      AppendCell(out, names, "td", "text");
      out += "</tr>\n";
    }
    CloseTable(out);
  }
}

// Writes four cells in the order of the heads that AppendResult gives: largest, its place,
// smallest, its place. Only the values take the force factor; the places along the member are
// lengths. The largest passed in must already be scaled by the same factor, or the noise test
// would compare different units.
void AppendExtremeCells(std::string& out, const ValueExtreme& e, double f, double largest) {
  AppendCell(out, Number(WithoutNoise(f * e.max, largest)));
  AppendCell(out, Number(e.xMax));
  AppendCell(out, Number(WithoutNoise(f * e.min, largest)));
  AppendCell(out, Number(e.xMin));
}

// The largest finite magnitude of the values given, for WithoutNoise.
struct Largest {
  // Starts at 0 and stays there if no finite value is added. An infinite value has to be kept out:
  // with it as the largest, every finite value of the column would count as noise and be written
  // as 0.
  double value = 0.0;
  void Add(double v) {
    if (std::isfinite(v)) value = std::max(value, std::abs(v));
  }
};

// The heads of a table of M, V and N with four columns each.
void OpenQuantityTable(std::string& out, std::string_view cls, const Words& w,
                       std::initializer_list<std::string_view> columns) {
  const std::string force = w.units.force, moment = w.units.Moment();
  // The upper row's spans have to match the lower row's titles. With four columns the lower row
  // has 1 + 3 × 4 = 13 cells, and each body row must fill 13 as well, in the order M, V, N.
  const std::string span = std::to_string(columns.size());
  out += "<table class=\"";
  out += cls;
  out += "\">\n<thead><tr><th></th><th colspan=\"" + span + "\">M (" + EscapeHtml(moment) + ")</th><th colspan=\"" +
         span + "\">V (" + EscapeHtml(force) + ")</th><th colspan=\"" + span + "\">N (" + EscapeHtml(force) +
         ")</th></tr>\n<tr>";
  AppendCell(out, w(LabelId::ColumnMember), "th");
  for (int q = 0; q < 3; ++q) {
    for (std::string_view title : columns) AppendCell(out, title, "th");
  }
  out += "</tr></thead>\n<tbody>\n";
}

// The figures and tables of one solved case or combination.
void AppendResult(std::string& out, const FrameModel& model, const FrameResult& r, const ModelFigureOptions& o,
                  const Words& w) {
  // One factor serves forces and moments alike, because the page leaves lengths in the model's
  // unit.
  const double f = w.units.forceFactor;
  const std::string force = w.units.force, moment = w.units.Moment(), length = w.units.length;
  if (model.members.size() <= MostMembersDrawn) {
    // The table of diagrams fixes which figures a result gets and in what order. Only a diagram of
    // ordinates has its unit in the heading; the deformed shape is not a plot of M, V or N.
    for (const DiagramEntry& entry : DiagramTable()) {
      std::string heading(w(entry.heading));
      if (entry.drawing == DiagramDrawing::Ordinate) heading += " (" + (entry.isMoment ? moment : force) + ")";
      Heading(out, "h3", heading);
      AppendFigure(out, DescribeResultDiagram(model, r, entry.id, o),
                   Fill(w(entry.caption), {entry.isMoment ? moment : force}));
    }
    Heading(out, "h3", w(LabelId::SupportReactions));
    AppendFigure(out, DescribeResultReactions(model, r, o), Fill(w(LabelId::CaptionModelReactions), {force, moment}));
  }
  // The residual comes before the size checks, so even a frame too large for figures and tables
  // still shows how well its solution balances.
  out += "<p class=\"residual\">" +
         EscapeHtml(Fill(w(LabelId::ResidualNote), {ModelNumber(r.equilibriumResidual, 3)})) + "</p>\n";
  // The larger limit is tested first and returns, so a frame of 2500 members gets one note, not
  // both. One of 1000 members passes this test, gets the note about figures below and goes on to
  // its tables.
  if (model.members.size() > MostMembersShown) {
    Paragraph(out, Fill(w(LabelId::TablesLeftOut), {std::to_string(model.members.size())}));
    return;
  }
  if (model.members.size() > MostMembersDrawn) {
    Paragraph(out, Fill(w(LabelId::FiguresLeftOut), {std::to_string(model.members.size())}));
  }
  Paragraph(out, w(LabelId::ModelResultsNote));
  Heading(out, "h3", w(LabelId::ModelDisplacementsTable));
  OpenTable(out, "displacements", {w(LabelId::ColumnNode), "u (" + length + ")", "v (" + length + ")", "r (rad)"});
  // Translations and rotations are measured against separate largest values, since one is a length
  // and the other is in radians. A largest translation of 50 turns anything up to 5e-9 into 0;
  // judged by that same limit, a small but real rotation could vanish.
  Largest translation, rotation;
  for (const auto& d : r.displacements) {
    translation.Add(d[0]);
    translation.Add(d[1]);
    rotation.Add(d[2]);
  }
  for (std::size_t n = 0; n < r.displacements.size(); ++n) {
    out += "<tr>";
    AppendCell(out, std::to_string(n + 1));
    AppendCell(out, Number(WithoutNoise(r.displacements[n][0], translation.value)));
    AppendCell(out, Number(WithoutNoise(r.displacements[n][1], translation.value)));
    AppendCell(out, Number(WithoutNoise(r.displacements[n][2], rotation.value)));
    out += "</tr>\n";
  }
  CloseTable(out);
  Heading(out, "h3", w(LabelId::ModelReactionsTable));
  OpenTable(out, "reactions", {w(LabelId::ColumnNode), "Ru (" + force + ")", "Rv (" + force + ")", "M (" + moment + ")"});
  // The values are scaled before they are collected, to match the scaled values tested in the
  // rows. All nodes are collected, including those the table then leaves out.
  Largest reactionForce, reactionMoment;
  for (const auto& reaction : r.reactions) {
    reactionForce.Add(f * reaction[0]);
    reactionForce.Add(f * reaction[1]);
    reactionMoment.Add(f * reaction[2]);
  }
  // The loop reads a reaction and a node at each step, so it stops at the end of the shorter list.
  for (std::size_t n = 0; n < r.reactions.size() && n < model.nodes.size(); ++n) {
    const FrameNode& node = model.nodes[n];
    bool supported = false;
    // One freedom that is fixed or on a spring is enough for a row. Nodes without any are skipped,
    // but the number written is still the node's own, so the first column may jump from 1 to 4.
    for (const FreedomSupport& s : node.support) supported = supported || s.restraint != Restraint::Free;
    if (!supported) continue;
    out += "<tr>";
    AppendCell(out, std::to_string(n + 1));
    AppendCell(out, Number(WithoutNoise(f * r.reactions[n][0], reactionForce.value)));
    AppendCell(out, Number(WithoutNoise(f * r.reactions[n][1], reactionForce.value)));
    AppendCell(out, Number(WithoutNoise(f * r.reactions[n][2], reactionMoment.value)));
    out += "</tr>\n";
  }
  CloseTable(out);
  Heading(out, "h3", w(LabelId::ModelEndForcesTable));
  OpenTable(out, "member-forces", {w(LabelId::ColumnMember), "N1 (" + force + ")", "N2 (" + force + ")",
                                   "S1 (" + force + ")", "S2 (" + force + ")", "M1 (" + moment + ")",
                                   "M2 (" + moment + ")"});
  // Axial and shear end forces share one largest value because they share a unit; the end moments
  // have their own.
  Largest endForce, endMoment;
  for (const MemberEndRow& row : r.memberEndForces) {
    for (double value : {row.N1, row.N2, row.S1, row.S2}) endForce.Add(f * value);
    for (double value : {row.M1, row.M2}) endMoment.Add(f * value);
  }
  for (std::size_t m = 0; m < r.memberEndForces.size(); ++m) {
    const MemberEndRow& row = r.memberEndForces[m];
    out += "<tr>";
    AppendCell(out, std::to_string(m + 1));
    for (double value : {row.N1, row.N2, row.S1, row.S2}) AppendCell(out, Number(WithoutNoise(f * value, endForce.value)));
    for (double value : {row.M1, row.M2}) AppendCell(out, Number(WithoutNoise(f * value, endMoment.value)));
    out += "</tr>\n";
  }
  CloseTable(out);
  Heading(out, "h3", w(LabelId::ExtremesHeading));
  Paragraph(out, Fill(w(LabelId::ModelExtremesNote), {length}));
  OpenQuantityTable(out, "member-extremes", w,
                    {w(LabelId::ColumnMax), w(LabelId::ColumnAtX), w(LabelId::ColumnMin), w(LabelId::ColumnAtX)});
  // The trailing underscore keeps this apart from moment, the unit text used in the headings
  // above. Each of M, V and N has its own noise limit here, unlike the end forces, where N and S
  // are judged together.
  Largest moment_, shear, axial;
  for (const MemberExtremeValues& e : r.memberExtremes) {
    for (double v : {e.M.max, e.M.min}) moment_.Add(f * v);
    for (double v : {e.V.max, e.V.min}) shear.Add(f * v);
    for (double v : {e.N.max, e.N.min}) axial.Add(f * v);
  }
  for (std::size_t m = 0; m < r.memberExtremes.size(); ++m) {
    const MemberExtremeValues& e = r.memberExtremes[m];
    out += "<tr>";
    AppendCell(out, std::to_string(m + 1));
    AppendExtremeCells(out, e.M, f, moment_.value);
    AppendExtremeCells(out, e.V, f, shear.value);
    AppendExtremeCells(out, e.N, f, axial.value);
    out += "</tr>\n";
  }
  CloseTable(out);
}

// Writes four cells in the order of the envelope table's heads: largest, its combination,
// smallest, its combination. The two combinations are looked up separately, as different ones may
// govern each end of the range.
void AppendEnvelopeCells(std::string& out, const FrameModel& model, const EnvelopeValue& v, double f,
                         double largest) {
  AppendCell(out, Number(WithoutNoise(f * v.max, largest)));
  AppendCell(out, CombinationName(model, v.maxCombination), "td", "text");
  AppendCell(out, Number(WithoutNoise(f * v.min, largest)));
  AppendCell(out, CombinationName(model, v.minCombination), "td", "text");
}

// Follows the same limits as AppendResult but tests the larger one before anything is drawn, so
// beyond it the section holds only the note.
void AppendEnvelope(std::string& out, const FrameModel& model, const EnvelopeResult& e, const ModelFigureOptions& o,
                    const Words& w) {
  const double f = w.units.forceFactor;
  const std::string force = w.units.force, moment = w.units.Moment(), length = w.units.length;
  if (model.members.size() > MostMembersShown) {
    Paragraph(out, Fill(w(LabelId::TablesLeftOut), {std::to_string(model.members.size())}));
    return;
  }
  if (model.members.size() > MostMembersDrawn) {
    Paragraph(out, Fill(w(LabelId::FiguresLeftOut), {std::to_string(model.members.size())}));
  } else {
    // The ids are listed here instead of taken from the whole diagram table, because an envelope
    // has no deformed shape to draw.
    for (DiagramId id : {DiagramId::Moment, DiagramId::Shear, DiagramId::Axial}) {
      const DiagramEntry& entry = DiagramOf(id);
      Heading(out, "h3", std::string(w(entry.heading)) + " (" + (entry.isMoment ? moment : force) + ")");
      AppendFigure(out, DescribeEnvelopeDiagram(model, e, id, o),
                   Fill(w(LabelId::CaptionEnvelope), {entry.isMoment ? moment : force}));
    }
  }
  const std::string_view combination = w(LabelId::ColumnCombination);
  Heading(out, "h3", w(LabelId::EnvelopeExtremesHeading));
  OpenQuantityTable(out, "envelope-extremes", w, {w(LabelId::ColumnMax), combination, w(LabelId::ColumnMin), combination});
  // Indexed like the member extremes: 0 is N, 1 is V and 2 is M. Each is scaled and judged for
  // noise by itself.
  Largest quantity[3];
  for (const auto& x : e.memberExtremes) {
    for (int q = 0; q < 3; ++q) {
      quantity[q].Add(f * x[q].max);
      quantity[q].Add(f * x[q].min);
    }
  }
  for (std::size_t m = 0; m < e.memberExtremes.size(); ++m) {
    out += "<tr>";
    AppendCell(out, std::to_string(m + 1));
    // The results are stored as N, V, M while the heads read M, V, N, so the indexes run
    // backwards. Going 0, 1, 2 would put axial forces under the moment head without any error.
    for (int q : {2, 1, 0}) AppendEnvelopeCells(out, model, e.memberExtremes[m][q], f, quantity[q].value);
    out += "</tr>\n";
  }
  CloseTable(out);
  // Index 2 is the rotation or the moment; indexes 0 and 1 share the translation or the force. The
  // conditional picks the object itself, not a copy, so Add changes the variable declared here.
  // Displacements are collected unscaled, reactions with the force factor.
  Largest translation, rotation, force_, moment_;
  for (const auto& d : e.displacements) {
    for (int k = 0; k < 3; ++k) {
      (k == 2 ? rotation : translation).Add(d[k].max);
      (k == 2 ? rotation : translation).Add(d[k].min);
    }
  }
  for (const auto& r : e.reactions) {
    for (int k = 0; k < 3; ++k) {
      (k == 2 ? moment_ : force_).Add(f * r[k].max);
      (k == 2 ? moment_ : force_).Add(f * r[k].min);
    }
  }
  Heading(out, "h3", w(LabelId::EnvelopeDisplacementsHeading));
  OpenTable(out, "envelope-displacements",
            {w(LabelId::ColumnNode), "", "u (" + length + ")", combination, "v (" + length + ")", combination,
             "r (rad)", combination});
  for (std::size_t n = 0; n < e.displacements.size(); ++n) {
    // Each node takes two rows, the largest values first and the smallest below. The number stands
    // only on the first, so that the pair reads as one entry.
    for (const bool largest : {true, false}) {
      out += "<tr>";
      AppendCell(out, largest ? std::to_string(n + 1) : std::string());
      AppendCell(out, w(largest ? LabelId::ColumnMax : LabelId::ColumnMin), "td", "text");
      for (int k = 0; k < 3; ++k) {
        const EnvelopeValue& v = e.displacements[n][k];
        AppendCell(out, Number(WithoutNoise(largest ? v.max : v.min, k == 2 ? rotation.value : translation.value)));
        AppendCell(out, CombinationName(model, largest ? v.maxCombination : v.minCombination), "td", "text");
      }
      out += "</tr>\n";
    }
  }
  CloseTable(out);
  Heading(out, "h3", w(LabelId::EnvelopeReactionsHeading));
  OpenTable(out, "envelope-reactions",
            {w(LabelId::ColumnNode), "", "Ru (" + force + ")", combination, "Rv (" + force + ")", combination,
             "M (" + moment + ")", combination});
  // Skips nodes without a support as the reactions table of a single result does, and likewise
  // stops at the shorter of the two lists.
  for (std::size_t n = 0; n < e.reactions.size() && n < model.nodes.size(); ++n) {
    bool supported = false;
    for (const FreedomSupport& s : model.nodes[n].support) supported = supported || s.restraint != Restraint::Free;
    if (!supported) continue;
    for (const bool largest : {true, false}) {
      out += "<tr>";
      AppendCell(out, largest ? std::to_string(n + 1) : std::string());
      AppendCell(out, w(largest ? LabelId::ColumnMax : LabelId::ColumnMin), "td", "text");
      for (int k = 0; k < 3; ++k) {
        const EnvelopeValue& v = e.reactions[n][k];
        AppendCell(out, Number(WithoutNoise(f * (largest ? v.max : v.min), k == 2 ? moment_.value : force_.value)));
        AppendCell(out, CombinationName(model, largest ? v.maxCombination : v.minCombination), "td", "text");
      }
      out += "</tr>\n";
    }
  }
  CloseTable(out);
}

// The id must be the same text that AppendContentsEntry was given, or the link in the contents
// leads nowhere. It is written without escaping, so it is built from fixed words and numbers, not
// from names in the model. A null class leaves the attribute out.
void OpenSection(std::string& out, const std::string& id, const char* cls, std::string_view heading) {
  out += "<section id=\"" + id + "\"";
  if (cls != nullptr) out += " class=\"" + std::string(cls) + "\"";
  out += ">\n";
  Heading(out, "h2", heading);
}

void CloseSection(std::string& out) { out += "</section>\n"; }

void AppendContentsEntry(std::string& out, const std::string& id, std::string_view text) {
  out += "<li><a href=\"#" + id + "\">" + EscapeHtml(text) + "</a></li>\n";
}

}  // namespace

std::string RenderFrameReportPage(const FrameReportPageInput& input) {
  // Both pointers must be set, since they are followed here without a test.
  const FrameModel& model = *input.model;
  const FrameResults& results = *input.results;
  const Words w{input.language, input.units};
  // The numbers option is not given and so keeps its default of false.
  const ModelFigureOptions o{input.language, input.units};
  const bool mechanism = results.mechanism.found;
  // The results count as present only if no mechanism was found and each list is as long as the
  // model's. Later loops index the results with the model's counter and rely on this: two load
  // cases with one result would otherwise read past the end.
  const bool solved = !mechanism && results.cases.size() == model.loadCases.size() &&
                      results.combinations.size() == model.combinations.size() &&
                      results.envelopes.size() == model.envelopes.size();

  std::string page;
  // Only a starting size to save early reallocations; a longer page grows the string as usual.
  page.reserve(128 * 1024);
  page += "<!DOCTYPE html>\n<html lang=\"";
  page += LanguageCode(w.language);
  // The policy lets the page use only its inline styles and images held in data URLs. A script,
  // linked style sheet or web font added to the page would be blocked by the browser, so
  // everything has to be written into the page itself.
  page += "\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "style-src 'unsafe-inline'; img-src data:\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += EscapeHtml(w(LabelId::ReportOf));
  if (!model.title.empty()) page += ": " + EscapeHtml(model.title);
  page += "</title>\n<style>\n";
  page += PageStyle;
  // The printed footer names the file and the date on every page.
  page += "@page { @bottom-left { content: \"";
  // The text lands inside a quoted CSS string in the style element, where HTML entities are not
  // decoded, so EscapeHtml would not serve. Characters that would end the string, start an escape
  // or look like a tag or the end of the rule are dropped instead: a name a"b.txt is printed as
  // ab.txt.
  for (char c : input.modelFile + (input.written.empty() ? "" : "  " + input.written)) {
    if (c == '"' || c == '\\' || c == '<' || c == '\n' || c == '}') continue;
    page += c;
  }
  page += "\"; font: 8pt sans-serif; } }\n</style>\n</head>\n<body>\n<header>\n";
  Heading(page, "h1", w(LabelId::ModelPageTitle));
  if (!model.title.empty()) page += "<p class=\"titles\"><q>" + EscapeHtml(model.title) + "</q></p>\n";
  page += "<table class=\"identity\">\n";
  // A row with no value is left out, so the table shows only what the caller supplied.
  auto identity = [&](LabelId name, const std::string& value) {
    if (value.empty()) return;
    page += "<tr>";
    AppendCell(page, w(name), "th");
    AppendCell(page, value);
    page += "</tr>\n";
  };
  identity(LabelId::ModelFile, input.modelFile + (input.folder.empty() ? "" : "  (" + std::string(w(LabelId::Folder)) +
                                                                                    " " + input.folder + ")"));
  identity(LabelId::Written, input.written);
  identity(LabelId::Program, input.version.empty() ? "" : "planeframe-report " + input.version);
  page += "</table>\n<p>";
  page += EscapeHtml(Fill(w(LabelId::ModelCounts),
                          {std::to_string(model.nodes.size()), std::to_string(model.members.size()),
                           std::to_string(model.loadCases.size()), std::to_string(model.combinations.size()),
                           std::to_string(model.envelopes.size())}));
  page += ". ";
  page += EscapeHtml(Fill(w(LabelId::ModelUnitsNote), {input.units.length, input.units.force, input.units.Moment()}));
  page += "</p>\n</header>\n";
  if (mechanism) {
    page += "<p class=\"unstable-message\">" + EscapeHtml(results.mechanism.message) + "</p>\n";
    Paragraph(page, w(LabelId::UnstableNoResults));
  }

  // Contents: the sections of the cases, combinations and envelopes.
  page += "<nav>\n";
  Heading(page, "h2", w(LabelId::ContentsHeading));
  page += "<ul>\n";
  AppendContentsEntry(page, "structure", w(LabelId::StructureHeading));
  // Load cases are listed even without results, because their sections still show the loads.
  // Combinations and envelopes have nothing to show until solved, so their entries and their
  // sections hang on the same condition, which must stay the same in both places.
  for (std::size_t k = 0; k < model.loadCases.size(); ++k) {
    AppendContentsEntry(page, "case-" + std::to_string(k + 1), Fill(w(LabelId::LoadCaseHeading), {model.loadCases[k].name}));
  }
  if (solved) {
    for (std::size_t k = 0; k < model.combinations.size(); ++k) {
      AppendContentsEntry(page, "combination-" + std::to_string(k + 1),
                          Fill(w(LabelId::CombinationHeading), {model.combinations[k].name}));
    }
    for (std::size_t k = 0; k < model.envelopes.size(); ++k) {
      AppendContentsEntry(page, "envelope-" + std::to_string(k + 1), Fill(w(LabelId::EnvelopeHeading), {model.envelopes[k].name}));
    }
  }
  page += "</ul>\n</nav>\n";

  OpenSection(page, "structure", nullptr, w(LabelId::StructureHeading));
  // The mark is passed for every model; without a mechanism its node is 0 and nothing is marked.
  AppendFigure(page, DescribeModelStructure(model, MechanismMark(results.mechanism), o), w(LabelId::CaptionModelStructure));
  AppendModelTables(page, model, w);
  CloseSection(page);

  const std::string force = input.units.force, moment = input.units.Moment();
  for (std::size_t k = 0; k < model.loadCases.size(); ++k) {
    const LoadCase& c = model.loadCases[k];
    OpenSection(page, "case-" + std::to_string(k + 1), "load-case", Fill(w(LabelId::LoadCaseHeading), {c.name}));
    Paragraph(page, Fill(w(LabelId::CaseKind), {KindName(c.kind, w)}));
    // The loads are part of the input, so this figure depends on the frame's size alone and is
    // drawn for a mechanism too.
    if (model.members.size() <= MostMembersDrawn) {
      Heading(page, "h3", w(LabelId::Load));
      AppendFigure(page, DescribeCaseLoads(model, static_cast<int>(k), o),
                   Fill(w(LabelId::CaptionCaseLoads), {force, moment, input.units.LineLoad()}));
    }
    if (solved) AppendResult(page, model, results.cases[k], o, w);
    CloseSection(page);
  }
  if (solved) {
    for (std::size_t k = 0; k < model.combinations.size(); ++k) {
      const Combination& c = model.combinations[k];
      OpenSection(page, "combination-" + std::to_string(k + 1), "combination", Fill(w(LabelId::CombinationHeading), {c.name}));
      Paragraph(page, Fill(w(LabelId::CombinationSum), {FactorsText(model, c)}));
      AppendResult(page, model, results.combinations[k], o, w);
      CloseSection(page);
    }
    for (std::size_t k = 0; k < model.envelopes.size(); ++k) {
      const Envelope& e = model.envelopes[k];
      OpenSection(page, "envelope-" + std::to_string(k + 1), "envelope", Fill(w(LabelId::EnvelopeHeading), {e.name}));
      std::string names;
      // Builds the same list of names as the envelopes table, so that the section can be read
      // without going back to it.
      for (int c : e.combinations) names += (names.empty() ? "" : ", ") + CombinationName(model, c);
      Paragraph(page, Fill(w(LabelId::EnvelopeOver), {names}));
      AppendEnvelope(page, model, results.envelopes[k], o, w);
      CloseSection(page);
    }
  }
  // Print styles hide this footer, and the text at the bottom left of each printed page takes its
  // place. The middle dots are entities and have to stay outside EscapeHtml, which would turn them
  // into visible text.
  page += "<footer>";
  page += EscapeHtml(input.modelFile);
  if (!input.written.empty()) page += " &middot; " + EscapeHtml(input.written);
  if (!input.version.empty()) page += " &middot; planeframe-report " + EscapeHtml(input.version);
  page += "</footer>\n</body>\n</html>\n";
  return page;
}

// Gives the style rules for figures of one class to code outside the page. They are taken from a
// page rendered in full, so they are the ones the report itself uses and follow a change to the
// style sheet without a second copy to keep in step.
std::string FrameReportFigureRules(std::string_view figureClass) {
  // The page of a one-member model shown unsolved.
  FrameModel model;
  model.nodes.resize(2);
  model.nodes[1].x = 1.0;
  model.sections.push_back({"s", 1.0, 1.0, 0.0});
  model.materials.push_back({"m", 1.0, 0.0, 0.0});
  // The first two numbers are nodes, counted from 1; the next two are the section and the
  // material, counted from 0. All four must point at the entries added above.
  model.members.push_back({1, 2, 0, 0, {EndRelease::Rigid, EndRelease::Rigid}});
  model.loadCases.push_back({});
  FrameResults results;
  // Marks the model as unsolved, so the empty result lists are not read and nothing has to be
  // computed for the sake of the rules.
  results.mechanism.found = true;
  const FrameReportPageInput page{&model, &results, "", "", "", "", Language::English,
                                  DisplayUnitsOf(model.units, std::nullopt)};
  return FigureRulesOf(RenderFrameReportPage(page), figureClass);
}

}  // namespace planeframe
