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

namespace planeframe {

// A load title as the model store keeps it (its first LoadTitleLength
// bytes, padded with blanks or zero bytes), for the page: decoded as
// DecodeTitle does, marked as cut when the value read was longer than the
// bytes kept (valueLength, ModelStore::NodalLoadTitleRead), whatever its
// last kept byte, and then without a lead byte left without its trail by
// the cut, so that no broken character is shown.
struct StoredTitle {
  std::string text;
  bool cut = false;
};
StoredTitle DecodeStoredTitle(std::string_view stored, std::size_t valueLength);
// The same where the value's length is not known: a title that fills every
// byte is taken as cut (the file's line may go on).
StoredTitle DecodeStoredTitle(std::string_view stored);

}  // namespace planeframe
