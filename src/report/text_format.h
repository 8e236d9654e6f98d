// Text shared by the page, the figures and the JSON: HTML escaping and
// numbers written as the results file writes them, or short for values that
// the file does not print (loads, scale factors).
#pragma once

#include <string>
#include <string_view>

#include "textio/formatted_io.h"

namespace planeframe {

// text with &, <, >, " and ' replaced by entities, safe in element content
// and in quoted attribute values alike.
std::string EscapeHtml(std::string_view text);

// The value as the field descriptor d of the results file renders it
// (RenderField: the same digits, asterisks when too wide, Infinity, NaN),
// without the blanks around it.
std::string FieldText(const FieldDescriptor& d, double value);

// Whether a field text shows a number, not asterisks, Infinity or NaN:
// only such values are drawn to scale.
bool ShowsNumber(std::string_view fieldText);

// Whether a field text shows a number whose digits are all zero ("0.00",
// "-0.00"): a value too small to print, which has no sign to show and
// governs nothing.
bool PrintsAsZero(std::string_view fieldText);

// A short text of a value given in the input or derived for a label (loads,
// scale factors): at most digits significant digits, Infinity or NaN as
// words, a zero without its sign.
std::string ShortNumber(double value, int digits = 4);

// A small positive ratio as a reader writes it: two significant digits
// times a power of ten with a superscript exponent ("3.2 × 10⁻⁷"); "0"
// for zero, ShortNumber's words for Infinity and NaN.
std::string ScientificText(double value);

// The fields of the results file that the figures and the page show,
// taken from its record formats.
inline constexpr const FieldDescriptor& DisplacementField = DisplacementRowFormat.descriptors[2];
inline constexpr const FieldDescriptor& ReactionField = ReactionRowFormat.descriptors[2];
inline constexpr const FieldDescriptor& ForceField = MemberRowFormat.descriptors[3];
inline constexpr const FieldDescriptor& MomentField = MemberRowFormat.descriptors[4];
// Positions along a member: the file prints none; they take the width and
// the decimals of its forces.
inline constexpr const FieldDescriptor& PositionField = MemberRowFormat.descriptors[3];

}  // namespace planeframe
