/*
 * Texts are looked up in two steps: Label picks the wording for an id and a language, and Fill
 * then puts the run's values into the numbered places of that wording. Table is constant data
 * indexed directly by the number of the LabelId, so its row order is part of the lookup, and two
 * compile-time checks on its length and its order stand guard over that. LanguageOfLocale turns a
 * locale name into the Language that Label takes, and LanguageCode turns a Language back into a
 * short code. Nothing here changes after the build, so the calls share no mutable state, and
 * English is the answer wherever Japanese is not asked for.
 */
#include "report/labels.h"

#include <array>

namespace planeframe {
namespace {

// One row of the table: an id and its wording in both languages. The views point at string
// literals, which live as long as the program, so a row owns nothing and can be built at compile
// time. A further language needs a field here with a text in every row, and also a branch in
// Label, LanguageOfLocale and LanguageCode, since each of those tells Japanese from everything
// else and treats the rest as English.
struct Entry {
  // Label never reads this field, because it finds a row by position alone. It is stored so that
  // InOrder can compare it with the row's index; without it a row in the wrong place could not be
  // noticed at compile time.
  LabelId id;
  // May hold places {1} to {9} for Fill. The numbers refer to the order of the values that the
  // caller passes, not to their order in the sentence, so renumbering a text means changing its
  // callers and the Japanese text of the same row as well.
  std::string_view english;
  // Uses the same numbers for the same values as the English text, but in whatever order the
  // sentence needs. For AtFromNode with the values 12.5, 1.20 and 4, the English reads "12.5 (x =
  // 1.20 m from node 4)", while the Japanese names node {3} before the distance {2}; the caller
  // passes the same list for both. Label returns this text as it stands and does not fall back to
  // English, so one left empty would show as nothing.
  std::string_view japanese;
};

// In the order of LabelId; a test holds every entry to its place.
constexpr Entry Table[] = {
    {LabelId::BendingMoment, "Bending moment", "曲げモーメント"},
    {LabelId::ShearForce, "Shear force", "せん断力"},
    {LabelId::AxialForce, "Axial force", "軸力"},
    {LabelId::Displacement, "Displacement", "変位"},
    {LabelId::DeformedShape, "Deformed shape", "変形図"},
    {LabelId::SupportReactions, "Support reactions", "支点反力"},
    {LabelId::Node, "node", "節点"},
    {LabelId::Member, "member", "部材"},
    {LabelId::Load, "Load", "荷重"},
    {LabelId::Structure, "Structure and loads", "構造と荷重"},
    {LabelId::NodeNumbering, "Node and member numbers", "節点番号と部材番号"},
    {LabelId::Compression, "compression", "圧縮"},
    {LabelId::Tension, "tension", "引張"},
    {LabelId::CompressionLetter, "C", "圧"},
    {LabelId::TensionLetter, "T", "引"},

    {LabelId::FigureStructure, "The structure, its supports and its loads", "構造・支点・荷重"},
    {LabelId::FigureNumbering, "The numbers of the nodes and members", "節点番号と部材番号"},
    {LabelId::FigureDeformed, "The deformed shape over the undeformed frame", "変形図"},
    {LabelId::FigureMoment, "Diagram of the bending moment M", "曲げモーメント図"},
    {LabelId::FigureShear, "Diagram of the shear force V", "せん断力図"},
    {LabelId::FigureAxial, "Diagram of the axial force N", "軸力図"},
    {LabelId::FigureReactions, "The support reactions", "支点反力"},
    {LabelId::AtFromNode, "{1} (x = {2} m from node {3})", "{1}（節点{3}から x = {2} m）"},
    {LabelId::ValuesInTablesOnly, "{1} end values left out: see the tables",
     "部材端の値 {1} 個を省略（表を参照）"},
    {LabelId::Magnification, "Displacements drawn ×{1}; largest {2} mm at node {3} ({4})",
     "変位の拡大率 ×{1}、最大変位 {2} mm（節点{3}、{4}）"},
    {LabelId::NoDisplacement, "No displacement to draw", "描く変位がありません"},
    {LabelId::NoStiffnessAgainst, "no stiffness against {1} at node {2}", "節点{2}の{1}に剛性がありません"},
    {LabelId::FreedomU, "u", "u（水平）"},
    {LabelId::FreedomV, "v", "v（鉛直）"},
    {LabelId::FreedomRotation, "rotation", "回転"},
    {LabelId::MemberLoadText, "w = {1} {2}", "w = {1} {2}"},

    {LabelId::PageTitle, "Plane frame: linear static analysis", "平面骨組の線形静的解析"},
    {LabelId::ReportOf, "planeframe report", "planeframe 解析結果"},
    {LabelId::NodalLoadTitle, "Nodal loads", "節点荷重"},
    {LabelId::MemberLoadTitle, "member loads", "部材荷重"},
    {LabelId::TitleCut, "the input line is longer: the program keeps its first 30 bytes",
     "入力行はこれより長く、先頭30バイトのみ保持されます"},
    {LabelId::InputFile, "Input file", "入力ファイル"},
    {LabelId::Folder, "folder", "フォルダ"},
    {LabelId::Written, "Written", "作成日時"},
    {LabelId::Program, "Program", "プログラム"},
    {LabelId::Counts, "Nodes: {1}, members: {2}", "節点数 {1}、部材数 {2}"},
    {LabelId::UnitsNote,
     "Units: m, {1}, {2}, rad. Global x to the right, y up, moments and rotations counterclockwise positive.",
     "単位：m、{1}、{2}、rad。全体座標は x 右向き、y 上向き、モーメントと回転は反時計回りを正とします。"},
    {LabelId::UnstableNoResults, "The structure and its loads are drawn below; there are no results.",
     "構造と荷重のみを示します。解析結果はありません。"},
    {LabelId::GuardNote,
     "The stiffness matrix is ill-conditioned: the single-precision solution was off by an estimated {1} %, so the results were computed in full double precision.",
     "剛性行列の条件が悪く、単精度解の推定誤差が {1} % となったため、倍精度で計算しました。"},
    {LabelId::SummaryHeading, "Summary", "概要"},
    {LabelId::GoverningValue, "governing value", "主要な値"},
    {LabelId::Value, "value", "値"},
    {LabelId::Where, "where", "位置"},
    {LabelId::LargestMoment, "largest |M|", "最大曲げモーメント |M|"},
    {LabelId::LargestShear, "largest |V|", "最大せん断力 |V|"},
    {LabelId::LargestCompression, "largest compression N", "最大圧縮軸力"},
    {LabelId::LargestTension, "largest tension N", "最大引張軸力"},
    {LabelId::LargestDisplacement, "largest displacement", "最大変位"},
    {LabelId::AtMemberPosition, "member {1}, x = {2} m from node {3}", "部材{1}、節点{3}から x = {2} m"},
    {LabelId::AtNodeDirection, "node {1}, {2}", "節点{1}、{2}"},
    {LabelId::DirectionX, "along x", "x 方向"},
    {LabelId::DirectionY, "along y", "y 方向"},
    {LabelId::EquilibriumHeading, "Equilibrium check", "つり合いの確認"},
    {LabelId::EquilibriumNote,
     "Applied loads (nodal loads and member loads) and support reactions summed over the frame; moments about the origin, counterclockwise positive. Their sum is not exactly zero: the solution rounds the pivots and multipliers of its elimination to single precision (about seven significant digits), as the legacy program did. The relative residual is the sum divided by the sum of the magnitudes of its terms (of both forces for ΣX and ΣY); the frame is in equilibrium when it is at most {1}, the largest relative error that the accuracy guard lets a single-precision solution keep. A load missed or counted twice shows as a larger residual.",
     "作用荷重（節点荷重と部材荷重）と支点反力の総和。モーメントは原点まわり、反時計回りを正とします。和は厳密には 0 になりません：解法は元のプログラムと同じく消去の枢軸と乗数を単精度（有効数字約 7 桁）に丸めるためです。相対残差は和を各項の絶対値の和（ΣX・ΣY は両方向の力の和）で割った値で、許容値 {1}（単精度解を採用する精度確認の相対誤差の上限）以下ならつり合っています。荷重の抜けや二重計上はこれより大きな残差として現れます。"},
    {LabelId::SumX, "ΣX", "ΣX"},
    {LabelId::SumY, "ΣY", "ΣY"},
    {LabelId::SumMoment, "ΣM (about the origin)", "ΣM（原点まわり）"},
    {LabelId::AppliedLoads, "applied loads", "作用荷重"},
    {LabelId::Reactions, "reactions", "支点反力"},
    {LabelId::Balance, "sum", "和"},
    {LabelId::StructureHeading, "Structure and loads", "構造と荷重"},
    {LabelId::NodesHeading, "Nodes", "節点"},
    {LabelId::MembersHeading, "Members", "部材"},
    {LabelId::ResultsHeading, "Results tables", "計算結果表"},
    {LabelId::ResultsNote,
     "The figures of output.dat, digit for digit (in kN: the same formatting of the values times 9.80665); reactions that print as zero at nodes one after another share one row (2–99: nodes 2 to 99). Member end forces in the member's axes: N positive in compression, S the shear forces, M1 and M2 the bending moments at ends i and j.",
     "output.dat と同じ桁の数値（kN 表示では 9.80665 倍した値を同じ書式で表示）。反力が 0 と表示される連続した節点は 1 行にまとめます（2–99 は節点 2～99）。部材端力は部材座標系：N は圧縮を正、S はせん断力、M1・M2 は i 端・j 端の曲げモーメント。"},
    {LabelId::DisplacementsTable, "Nodal displacements", "節点変位"},
    {LabelId::ReactionsTable, "Support reactions", "支点反力"},
    {LabelId::MemberForcesTable, "Member end forces", "断面力（部材端力）"},
    {LabelId::ExtremesHeading, "Member extremes", "部材内の最大値・最小値"},
    {LabelId::ExtremesNote,
     "The largest and smallest M, V and N along each member in the signs of the member table, each with its position x (m) measured from end i.",
     "各部材に沿った M・V・N の最大値と最小値（部材表の符号）と、その位置 x（i 端からの距離、m）。"},
    {LabelId::ColumnMember, "member", "部材"},
    {LabelId::ColumnNode, "node", "節点"},
    {LabelId::ColumnFixed, "u v r fixed", "拘束 u v r"},
    {LabelId::ColumnLength, "L (m)", "L (m)"},
    {LabelId::ColumnMax, "max", "最大"},
    {LabelId::ColumnMin, "min", "最小"},
    {LabelId::ColumnAtX, "at x", "位置 x"},
    {LabelId::CaptionStructure,
     "Nodes in circles, members in boxes. Supports: hatched wall fixed; triangle pin; triangle on rollers a roller; block on rollers a guided support; square round the joint a restraint of the rotation only. Loads in red, arrows pointing the way they act, labels giving their magnitude ({1}, {2}); member loads as rows of arrows, per m of member length along global y.",
     "節点は丸、部材番号は四角で示します。支点：ハッチ付きの壁は固定、三角はピン、ローラー付き三角はローラー、ローラー付きブロックはすべり固定、節点を囲む四角は回転のみ拘束。荷重は赤で、矢印が向き、数値が大きさ（{1}、{2}）を表します。部材荷重は部材長 1 m あたり、全体 y 方向。"},
    {LabelId::CaptionNumbering, "Node numbers beside the dots, member numbers in boxes.",
     "点の横に節点番号、四角に部材番号。"},
    {LabelId::CaptionDeformed,
     "Undeformed frame dashed; deformed shape solid, from the elastic curve of each member (end displacements and rotations with the member's own load), magnified by the round factor written on the drawing.",
     "破線は変形前、実線は変形後の形（各部材の弾性曲線：端部の変位・回転と部材荷重による変形）。拡大率は図中に記載。"},
    {LabelId::CaptionMoment,
     "Drawn on the tension side of each member; the values are magnitudes ({1}), so the picture and the numbers do not depend on the direction in which a member was typed. Values at the member ends; each loaded member's largest value inside the span with its position x from the member's left end (its lower end when vertical).",
     "曲げモーメントは各部材の引張側に描き、数値は大きさ（{1}）を示します。このため部材の入力方向（i→j）によって図も数値も変わりません。部材端の値と、荷重を受ける部材の中間の最大値とその位置（部材の左端、鉛直材では下端からの距離 x）を示します。"},
    {LabelId::CaptionShear,
     "Positive shear turns a piece of the member clockwise (the sign of S1 and S2 in the member table, whatever the direction in which the member was typed). Positive values drawn above a member read from left to right, and to the left of a vertical member read from bottom to top ({1}).",
     "せん断力は部材の微小部分を時計回りに回す向きを正とします（部材表の S1・S2 の符号で、部材の入力方向によりません）。正の値は、左から右へ見た部材の上側、下から上へ見た鉛直部材の左側に描きます（{1}）。"},
    {LabelId::CaptionAxial,
     "Compression C, drawn below a member read from left to right (right of a vertical member read upwards), red and solid; tension T, drawn above (left), blue with a dashed outline. Values are magnitudes with their letter ({1}).",
     "軸力は圧縮を「圧」、引張を「引」で示し、数値は大きさ（{1}）です。圧縮は左から右へ見た部材の下側（上向きに見た鉛直部材の右側）に赤の実線で、引張は上側（左側）に青の破線で描きます。"},
    {LabelId::CaptionReactions,
     "The force and moment that each support exerts on the frame: arrows point the way they act, labels give their magnitude ({1}, {2}); zero reactions are not drawn.",
     "各支点が骨組に及ぼす力とモーメント。矢印が向き、数値が大きさ（{1}、{2}）を表します。0 の反力は描きません。"},
    {LabelId::FooterPage, "page", "ページ"},

    {LabelId::ModelPageTitle, "Plane frame: linear static analysis of a model", "平面骨組の線形静的解析（モデル）"},
    {LabelId::ModelFile, "Model file", "モデルファイル"},
    {LabelId::ModelTitle, "Title", "表題"},
    {LabelId::ModelCounts, "Nodes: {1}, members: {2}, load cases: {3}, combinations: {4}, envelopes: {5}",
     "節点数 {1}、部材数 {2}、荷重ケース数 {3}、荷重組合せ数 {4}、包絡数 {5}"},
    {LabelId::ModelUnitsNote,
     "Units: {1}, {2}, {3}, rad. Global x to the right, y up, moments and rotations counterclockwise positive.",
     "単位：{1}、{2}、{3}、rad。全体座標は x 右向き、y 上向き、モーメントと回転は反時計回りを正とします。"},
    {LabelId::LoadCaseHeading, "Load case {1}", "荷重ケース {1}"},
    {LabelId::CombinationHeading, "Combination {1}", "荷重組合せ {1}"},
    {LabelId::EnvelopeHeading, "Envelope {1}", "包絡 {1}"},
    {LabelId::KindDead, "dead", "固定荷重"},
    {LabelId::KindLive, "live", "積載荷重"},
    {LabelId::KindSnow, "snow", "積雪荷重"},
    {LabelId::KindWind, "wind", "風荷重"},
    {LabelId::KindSeismic, "seismic", "地震荷重"},
    {LabelId::KindOther, "other", "その他"},
    {LabelId::CaseKind, "Kind: {1}.", "種別：{1}。"},
    {LabelId::CombinationSum, "The sum of the load cases {1}.", "荷重ケースの和 {1}。"},
    {LabelId::EnvelopeOver, "The largest and smallest over the combinations {1}, each with the combination that governs.",
     "荷重組合せ {1} の最大値と最小値（それぞれを与える組合せとともに）。"},
    {LabelId::ResidualNote, "Equilibrium residual, relative to the largest load: {1}.",
     "つり合いの残差（最大荷重に対する比）：{1}。"},
    {LabelId::FigureCaseLoads, "The loads of load case {1}", "荷重ケース {1} の荷重"},
    {LabelId::FigureEnvelope, "Envelope of the {1}", "{1}の包絡図"},
    {LabelId::SectionsHeading, "Sections", "断面"},
    {LabelId::MaterialsHeading, "Materials", "材料"},
    {LabelId::LoadCasesHeading, "Load cases, combinations and envelopes", "荷重ケース・荷重組合せ・包絡"},
    {LabelId::ColumnSupport, "support (u v r)", "支点 (u v r)"},
    {LabelId::ColumnSection, "section", "断面"},
    {LabelId::ColumnMaterial, "material", "材料"},
    {LabelId::ColumnReleases, "ends i, j", "i 端・j 端"},
    {LabelId::ColumnName, "name", "名称"},
    {LabelId::ColumnKind, "kind", "種別"},
    {LabelId::ColumnCombination, "combination", "組合せ"},
    {LabelId::ColumnDepth, "depth", "せい"},
    {LabelId::ColumnExpansion, "α (1/K)", "α (1/K)"},
    {LabelId::ColumnUnitWeight, "unit weight", "単位体積重量"},
    {LabelId::ColumnFactors, "factors", "係数"},
    {LabelId::SupportFree, "free", "自由"},
    {LabelId::SupportFixed, "fixed", "固定"},
    {LabelId::SupportSpring, "spring {1}", "ばね {1}"},
    {LabelId::SupportAngle, "axes at {1}°", "軸 {1}°"},
    {LabelId::ReleaseHinge, "hinge", "ピン"},
    {LabelId::ReleaseRigid, "rigid", "剛"},
    {LabelId::TemperatureText, "ΔT = {1} K, gradient {2} K", "温度変化 {1} K、温度差 {2} K"},
    {LabelId::SelfWeightText, "self-weight × {1}", "自重 × {1}"},
    {LabelId::SettlementText, "settlement {1} {2}", "強制変位 {1} {2}"},
    {LabelId::SpringText, "k = {1} {2}", "k = {1} {2}"},
    {LabelId::PointLoadText, "P = {1} {2}", "P = {1} {2}"},
    {LabelId::PointMomentText, "M = {1} {2}", "M = {1} {2}"},
    {LabelId::DistributedText, "{1} {2}", "{1} {2}"},
    {LabelId::CaptionModelStructure,
     "Nodes in circles, member numbers beside their members. Supports in each support's axes: hatched wall fixed; triangle pin; triangle on rollers a roller, its surface at the support's angle; block on rollers a guided support; square round the joint a restraint of the rotation only; zigzag a spring. An open circle at a member end is a moment hinge.",
     "節点は丸、部材番号は部材の横に示します。支点は各支点の軸で描きます：ハッチ付きの壁は固定、三角はピン、ローラー付き三角はローラー（面は支点の角度）、ローラー付きブロックはすべり固定、節点を囲む四角は回転のみ拘束、ジグザグはばね。部材端の白丸はピン（モーメント解放）。"},
    {LabelId::CaptionCaseLoads,
     "Loads in red, arrows pointing the way they act, labels giving their magnitude ({1}, {2}); distributed loads drawn to scale over the length they cover, with their intensity at both ends ({3}); settlements as arrows at their support; temperature as a note on its member (ΔT the uniform change, the gradient the member's +y face minus its −y face), self-weight as a note under the frame.",
     "荷重は赤で、矢印が向き、数値が大きさ（{1}、{2}）を表します。分布荷重は載荷範囲に比例尺で描き、両端の強さ（{3}）を示します。強制変位は支点の矢印、温度は部材の注記（温度変化は一様な変化、温度差は部材の +y 側の面と −y 側の面の差）、自重は図の下の注記で示します。"},
    {LabelId::CaptionModelReactions,
     "The force and moment that each support exerts on the frame, in the support's own axes (turned by its angle; a spring's force for a spring): arrows point the way they act, labels give their magnitude ({1}, {2}); zero reactions are not drawn.",
     "各支点が骨組に及ぼす力とモーメント（支点の軸方向、ばねはばね力）。矢印が向き、数値が大きさ（{1}、{2}）を表します。0 の反力は描きません。"},
    {LabelId::CaptionEnvelope,
     "The largest value over the combinations filled dark, the smallest light, in the signs and on the sides of the diagrams above ({1}); each member's largest and smallest value with the combination that governs it.",
     "組合せの最大値を濃く、最小値を淡く塗り、上の図と同じ符号と向き（{1}）で描きます。各部材の最大値・最小値とそれを与える組合せを示します。"},
    {LabelId::EnvelopeExtremesHeading, "Member extremes of the envelope", "包絡の部材内の最大値・最小値"},
    {LabelId::EnvelopeDisplacementsHeading, "Nodal displacements of the envelope", "包絡の節点変位"},
    {LabelId::EnvelopeReactionsHeading, "Support reactions of the envelope", "包絡の支点反力"},
    {LabelId::ModelResultsNote,
     "Displacements along global x and y; reactions in each support's own axes; member end forces in the member's axes: N positive in compression, S the shear forces, M1 and M2 the bending moments at ends i and j.",
     "変位は全体座標の x・y 方向、支点反力は各支点の軸方向、部材端力は部材座標系：N は圧縮を正、S はせん断力、M1・M2 は i 端・j 端の曲げモーメント。"},
    {LabelId::ModelExtremesNote,
     "The largest and smallest M, V and N along each member in the signs of the member table, each with its position x ({1}) measured from end i.",
     "各部材に沿った M・V・N の最大値と最小値（部材表の符号）と、その位置 x（i 端からの距離、{1}）。"},
    {LabelId::MechanismHeading, "The structure is a mechanism", "不安定構造"},
    {LabelId::ContentsHeading, "Contents", "目次"},
    {LabelId::ProjectedSuffix, "on the projected length", "投影長あたり"},
    {LabelId::ModelDisplacementsTable, "Nodal displacements", "節点変位"},
    {LabelId::ModelReactionsTable, "Support reactions (in each support's axes)", "支点反力（各支点の軸方向）"},
    {LabelId::ModelEndForcesTable, "Member end forces", "部材端力"},
    {LabelId::FiguresLeftOut,
     "The frame has {1} members: the page leaves out the figures of the results; the tables and results.json hold every value.",
     "部材数が {1} のため、解析結果の図は省略します（表と results.json に全て含まれます）。"},
    {LabelId::TablesLeftOut,
     "The frame has {1} members: the page leaves out the figures and tables of the results, which results.json holds.",
     "部材数が {1} のため、解析結果の図と表は省略します（results.json に全て含まれます）。"},
    {LabelId::NoneFound, "none", "なし"},
    {LabelId::RelativeResidual, "relative residual", "相対残差"},
    {LabelId::WithinTolerance, "within the tolerance", "許容値以内"},
    {LabelId::BeyondTolerance, "beyond the tolerance: check the model", "許容値超過：モデルを確認してください"},
    {LabelId::WholeMember, "member {1}, the whole member", "部材{1}、部材全長"},
    {LabelId::AtFromStart, "{1} (x = {2} m)", "{1}（x = {2} m）"},
    {LabelId::UnstableMessage,
     "the structure is unstable (a mechanism or a missing support): it has no stiffness against {1} at node {2}",
     "構造が不安定です（機構または支点の不足）：節点{2}の{1}に剛性がありません"},
    {LabelId::MechanismNote,
     "Red dashed: how the structure can move without deforming (a mode that its stiffness does not resist), drawn to no scale.",
     "赤の破線：構造が変形せずに動ける形（剛性が抵抗しない変形モード、縮尺は任意）。"},
    {LabelId::LargestBeamDeflection, "largest beam deflection", "梁の最大たわみ"},
    {LabelId::DeflectionValue, "{1} mm (L/δ = {2})", "{1} mm（L/δ = {2}）"},
    {LabelId::BeamWhere, "member {1}, span {2} m, from the line through its ends",
     "部材{1}、スパン {2} m（両端を結ぶ線から）"},
    {LabelId::CantileverWhere, "member {1}, a cantilever of {2} m, from the tangent at its root",
     "部材{1}、片持ち {2} m（固定端の接線から）"},
    {LabelId::DriftHeading, "Storey drift angles", "層間変形角"},
    {LabelId::DriftNote,
     "For each storey between two levels of nodes, the largest drift angle |u(top) − u(bottom)| / h of its columns (members within 6° of vertical).",
     "節点の高さで区切った各層について、柱（鉛直から 6° 以内の部材）の層間変形角 |u(上端) − u(下端)| / h の最大値。"},
    {LabelId::ColumnStorey, "storey", "層"},
    {LabelId::ColumnLevels, "y (m)", "y (m)"},
    {LabelId::ColumnDrift, "drift angle", "層間変形角"},
    {LabelId::ColumnColumn, "column", "柱"},
    {LabelId::BandCaption, "Part {1} of {2}: y = {3} to {4} m.", "{2} 分割の {1}：y = {3}～{4} m。"},
    {LabelId::SheetLoadCase, "load case: the nodal and member loads of input.dat  ·  units m, {1}, {2}",
     "荷重ケース：input.dat の節点荷重と部材荷重  ·  単位 m、{1}、{2}"},
    {LabelId::MemberViewTitle, "Member {1}: from node {2} to node {3}, L = {4} m",
     "部材{1}：節点{2}から節点{3}、L = {4} m"},
    {LabelId::MemberViewEndI, "end i (node {1})", "i 端（節点{1}）"},
    {LabelId::MemberViewEndJ, "end j (node {1})", "j 端（節点{1}）"},
    {LabelId::MemberViewDeflection, "Deflection across the axis (mm)", "部材軸に直交するたわみ (mm)"},
    {LabelId::MemberViewNote,
     "Drawn from end i (left) to end j (right), x from end i; M on the tension side, V positive above, N compression below, the deflection positive to the left of i → j (above), ends included.",
     "i 端（左）から j 端（右）へ描き、x は i 端から。M は引張側、V は正を上、N は圧縮を下、たわみは i → j の左向き（上）を正とし、両端の変位を含む。"},
    {LabelId::MemberViewLargest, "{1}, largest of the combinations ({2})", "{1}・組合せの最大 ({2})"},
    {LabelId::MemberViewSmallest, "{1}, smallest of the combinations ({2})", "{1}・組合せの最小 ({2})"},
    {LabelId::MemberViewEnvelopeNote,
     "Drawn from end i (left) to end j (right), x from end i: at each point the largest and the smallest value of the envelope's combinations, each of them with its values at the ends and its own largest and smallest; M on the tension side, V positive above, N compression below.",
     "i 端（左）から j 端（右）へ描き、x は i 端から。各点で包絡する組合せの最大値と最小値を示し、それぞれの両端の値と最大・最小を示す。M は引張側、V は正を上、N は圧縮を下。"},
};

// The length of Table is deduced from its rows, so a forgotten row makes the array shorter instead
// of leaving a blank entry, and this comparison with Count_ then stops the build. It is needed
// beside InOrder: a row missing at the very end leaves all the earlier rows in their places, which
// InOrder accepts, and only the length gives it away. For that reason Count_ has to stay the last
// enumerator of LabelId, and a new id goes before it.
static_assert(std::size(Table) == static_cast<std::size_t>(LabelId::Count_),
              "every label has its two texts");

// Checks that each row sits at the index equal to its id's numeric value, counting from 0. It is
// constexpr so that the assertion below can run it during the build, at no cost when the program
// runs. Together with the length check it also rules out duplicates: a repeated id would have to
// stand at two indices at once, and one of them cannot match.
constexpr bool InOrder() {
  for (std::size_t k = 0; k < std::size(Table); ++k) {
    // The first row out of place settles it. With the table as it stands, Displacement is row 3
    // and so must have the value 3; if the ShearForce row were dropped, AxialForce would move to
    // row 1 while its id is still 2, and the check would fail there. Inserting an id in the middle
    // of LabelId therefore means inserting its row at the same point in Table.
    if (static_cast<std::size_t>(Table[k].id) != k) return false;
  }
  return true;
}
// This is what lets Label index the table without searching it. If two rows were swapped and this
// did not hold, nothing would fail at run time: each of the two ids would quietly show the other's
// text.
static_assert(InOrder(), "the table follows the order of LabelId");

}  // namespace

// Returns the wording with its places {1}, {2} and so on still in it; a text that has them goes
// through Fill before it is shown. The view refers to a literal in Table, so it may be kept for as
// long as the program runs and there is nothing to release. The cost is the same for every id, as
// the row is reached by its index.
std::string_view Label(LabelId id, Language language) {
  const auto k = static_cast<std::size_t>(id);
  // Count_ itself and any number beyond it give an empty view instead of a read past the end of
  // the table. Since k is unsigned, a negative value cast to LabelId becomes a very large index
  // and is caught by the same comparison. The empty view has a null data pointer, so callers
  // should go by its size; passed on to Fill it simply gives an empty string.
  if (k >= std::size(Table)) return {};
  // Only Japanese is tested for, so any other value of Language reads the English text.
  return language == Language::Japanese ? Table[k].japanese : Table[k].english;
}

// Copies text from left to right in a single pass and replaces each {n}, n from 1 to 9, by the
// n-th value. With "{1} mm (L/δ = {2})" and the values 3.2 and 450 the result is "3.2 mm (L/δ =
// 450)". A number may occur more than once or not at all, and a value that no place names is
// ignored. The result owns its characters, so the values need to live only until the call returns,
// and temporaries made in the call's own argument list will do.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  // The loop goes byte by byte, not character by character. That is enough for Japanese and for
  // signs such as × or δ in UTF-8, where every byte of a multi-byte character is 0x80 or above:
  // none of them can be mistaken for a brace or a digit, and they are copied through in order.
  for (std::size_t k = 0; k < text.size(); ++k) {
    // The length is tested before text[k + 1] and text[k + 2] are read, so a brace near the end of
    // the text stays within bounds: in "{1" the test at k = 0 is 2 < 2, which fails, and both
    // characters are copied as they are. Only the exact three-character form counts as a place.
    // "{0}" fails on its digit, and "{10}" fails because its third character is 0 and not a
    // closing brace, so both come out unchanged, and a text can have at most nine different
    // places.
    if (text[k] == '{' && k + 2 < text.size() && text[k + 2] == '}' && text[k + 1] >= '1' &&
        text[k + 1] <= '9') {
      // Places count from 1 and the list from 0, so '1' gives index 0 and '9' gives index 8. The
      // condition above has already limited the digit, which keeps the subtraction from going
      // below zero.
      const std::size_t index = static_cast<std::size_t>(text[k + 1] - '1');
      // A place with no value disappears, braces included, and the text around it stays: "P = {1}
      // {2}" with the single value 5 becomes "P = 5 " with the space at its end. The value goes
      // straight into out and is not scanned again, so a value that itself contains "{2}", such as
      // a name typed by the user, appears literally and cannot draw in another value.
      if (index < values.size()) out += values.begin()[index];
      // Two here and one from the loop's own step make up the three characters of the place. For a
      // place at k = 4, k becomes 6 and the loop goes on at 7, the first character after the
      // closing brace; with a smaller step the digit or the brace would be copied into the output.
      k += 2;
      continue;
    }
    out += text[k];
  }
  return out;
}

// Looks at the first two bytes only, so the region and encoding after them do not matter: "ja",
// "ja_JP.UTF-8" and "ja-JP" all give Japanese. The comparison is case-sensitive, and an empty
// name, "C" or any other language falls to English, so the caller needs no separate check for a
// locale that is not set.
Language LanguageOfLocale(std::string_view locale) {
  return locale.starts_with("ja") ? Language::Japanese : Language::English;
}

// Gives the two-letter ISO 639-1 code, the form that HTML's lang attribute accepts.
// LanguageOfLocale maps both codes back to the language they came from, so a language can be
// written out as its code and read in again; a change to one of the two functions should keep that
// true. The view refers to a literal and does not expire.
std::string_view LanguageCode(Language language) {
  return language == Language::Japanese ? "ja" : "en";
}

}  // namespace planeframe
