// The load titles of "input.dat" as text for the page and for JSON. Legacy
// files write them in Shift_JIS (code page 932).
#pragma once

#include <string>
#include <string_view>

namespace planeframe {

// The title's bytes, less its trailing blanks and zero bytes (a title line
// that gave no value leaves only zero bytes, hence an empty title), decoded
// from Shift_JIS into UTF-8. A byte that does not start a character of the
// code page, and a control character other than tab, becomes U+FFFD; the
// byte after a lead byte that forms no character with it is decoded afresh.
// The result is always valid UTF-8.
std::string DecodeTitle(std::string_view title);

}  // namespace planeframe
