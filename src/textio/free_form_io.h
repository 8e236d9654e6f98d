// Free-form input and output: lines of plain text without a column layout.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace planeframe {

// Writes an empty line (CR LF only).
void WriteFreeForm(int unit);

// Writes a blank, the text's bytes exactly as they are, then CR LF.
void WriteFreeForm(int unit, std::string_view text);

// Reads the next record of the unit and ignores it: on the console, waits
// for one line to be ended. No record left ends the run with failure 24.
void ReadFreeForm(int unit);

// Reads one text value into a fixed-length item (blank-padded or cut to its
// length): a value in apostrophes or quotation marks, which may go on over
// records, or the characters up to the first blank, tab, comma or slash.
// Blank records before the value are passed over; a comma or slash leaves
// the item as it was. Returns the value's length in characters, more than
// the item's when it was cut (0 for a value left out). End of file ends
// the run with failure 24, a bad repeat count or a value over 2049
// characters with failure 59.
std::size_t ReadFreeForm(int unit, std::span<char> item);

}  // namespace planeframe
