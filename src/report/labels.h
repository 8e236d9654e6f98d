// Every word that the report and its figures show, in English and in
// Japanese, with the standard structural terms (曲げモーメント, せん断力,
// 軸力, 変位, 支点反力, 節点, 部材, 荷重). One table, no I/O: the report
// program and the browser workbench ask it alike.
//
// A text may hold the places {1}, {2} and {3}, filled by Fill in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace planeframe {

enum class Language { English, Japanese };

enum class LabelId {
  // Terms
  BendingMoment, ShearForce, AxialForce, Displacement, DeformedShape, SupportReactions,
  Node, Member, Load, Structure, NodeNumbering, Compression, Tension,
  CompressionLetter, TensionLetter,
  // Figure texts
  FigureStructure, FigureNumbering, FigureDeformed, FigureMoment, FigureShear, FigureAxial,
  FigureReactions, AtFromNode, ValuesInTablesOnly, Magnification, NoDisplacement,
  NoStiffnessAgainst, FreedomU, FreedomV, FreedomRotation, MemberLoadText,
  // Page
  PageTitle, ReportOf, NodalLoadTitle, MemberLoadTitle, TitleCut, InputFile, Folder, Written,
  Program, Counts, UnitsNote, UnstableNoResults, GuardNote,
  SummaryHeading, GoverningValue, Value, Where, LargestMoment, LargestShear,
  LargestCompression, LargestTension, LargestDisplacement, AtMemberPosition, AtNodeDirection,
  DirectionX, DirectionY, EquilibriumHeading, EquilibriumNote, SumX, SumY, SumMoment,
  AppliedLoads, Reactions, Balance,
  StructureHeading, NodesHeading, MembersHeading, ResultsHeading, ResultsNote,
  DisplacementsTable, ReactionsTable, MemberForcesTable, ExtremesHeading, ExtremesNote,
  ColumnMember, ColumnNode, ColumnFixed, ColumnLength, ColumnMax, ColumnMin, ColumnAtX,
  CaptionStructure, CaptionNumbering, CaptionDeformed, CaptionMoment, CaptionShear,
  CaptionAxial, CaptionReactions, FooterPage,
  // A frame model's page and figures
  ModelPageTitle, ModelFile, ModelTitle, ModelCounts, ModelUnitsNote,
  LoadCaseHeading, CombinationHeading, EnvelopeHeading, KindDead, KindLive, KindSnow, KindWind,
  KindSeismic, KindOther, CaseKind, CombinationSum, EnvelopeOver, ResidualNote,
  FigureCaseLoads, FigureEnvelope, SectionsHeading, MaterialsHeading, LoadCasesHeading,
  ColumnSupport, ColumnSection, ColumnMaterial, ColumnReleases, ColumnName, ColumnKind,
  ColumnCombination, ColumnDepth, ColumnExpansion, ColumnUnitWeight, ColumnFactors,
  SupportFree, SupportFixed, SupportSpring, SupportAngle, ReleaseHinge, ReleaseRigid,
  TemperatureText, SelfWeightText, SettlementText, SpringText, PointLoadText, PointMomentText,
  DistributedText, CaptionModelStructure, CaptionCaseLoads, CaptionModelReactions,
  CaptionEnvelope, EnvelopeExtremesHeading, EnvelopeDisplacementsHeading,
  EnvelopeReactionsHeading, ModelResultsNote, ModelExtremesNote, MechanismHeading, ContentsHeading, ProjectedSuffix,
  ModelDisplacementsTable, ModelReactionsTable, ModelEndForcesTable, FiguresLeftOut, TablesLeftOut,
  // Added later, each where a reader of the table finds it by its use
  NoneFound, RelativeResidual, WithinTolerance, BeyondTolerance, WholeMember, AtFromStart,
  UnstableMessage, MechanismNote,
  LargestBeamDeflection, DeflectionValue, BeamWhere, CantileverWhere, DriftHeading, DriftNote, ColumnStorey,
  ColumnLevels, ColumnDrift, ColumnColumn, BandCaption,
  SheetLoadCase,
  // One member's own view (the workbench's)
  MemberViewTitle, MemberViewEndI, MemberViewEndJ, MemberViewDeflection, MemberViewNote,
  MemberViewLargest, MemberViewSmallest, MemberViewEnvelopeNote,
  Count_  // the number of labels
};

std::string_view Label(LabelId id, Language language);

// The text with {1}, {2}, {3} replaced by the values in order.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);

// The language of a locale name such as "ja_JP.UTF-8", "ja" or "en_GB":
// Japanese for a name that starts with "ja", English otherwise.
Language LanguageOfLocale(std::string_view locale);

// "ja" or "en", for <html lang>.
std::string_view LanguageCode(Language language);

}  // namespace planeframe
