#include "report/title_text.h"

#include <gtest/gtest.h>

#include <string>

namespace planeframe {
namespace {

// A title as the store keeps it: 30 bytes, blank-padded.
std::string Stored(const std::string& text) { return text + std::string(30 - text.size(), ' '); }

struct TitleCase {
  std::string stored;
  std::string decoded;
};

TEST(DecodeTitle, TrimsAndDecodesShiftJis) {
  const TitleCase cases[] = {
      {Stored("PORTAL FRAME"), "PORTAL FRAME"},
      {Stored(" leading blank kept"), " leading blank kept"},
      {std::string(30, '\0'), ""},  // a title line that gave no value
      {Stored(""), ""},
      {Stored("ab") + std::string(2, '\0'), "ab"},
      // Kanji and kana: 門型ラーメン 荷重.
      {Stored("\x96\xe5\x8c\x5e\x83\x89\x81\x5b\x83\x81\x83\x93 \x89\xd7\x8f\x64"),
       "\xe9\x96\x80\xe5\x9e\x8b\xe3\x83\xa9\xe3\x83\xbc\xe3\x83\xa1\xe3\x83\xb3 "
       "\xe8\x8d\xb7\xe9\x87\x8d"},
      {Stored("\xb1\xb2"), "\xef\xbd\xb1\xef\xbd\xb2"},          // half-width katakana
      {Stored("\x87\x40"), "\xe2\x91\xa0"},                      // circled 1, a code page 932 addition
      {Stored("C:\\frame~1"), "C:\\frame~1"},                    // ASCII stays ASCII
      {Stored("<script>&\"'"), "<script>&\"'"},                  // escaping is the writers' job
      // What does not decode becomes U+FFFD, one per byte.
      {Stored("a\x80" "b\xa0" "c\xfd"), "a\xef\xbf\xbd" "b\xef\xbf\xbd" "c\xef\xbf\xbd"},
      {Stored("end\x93"), "end\xef\xbf\xbd"},                    // lead byte without its trail
      {"x\x93", "x\xef\xbf\xbd"},                                 // the same at the very end
      {Stored("\x81 A"), "\xef\xbf\xbd A"},                         // the trail byte read afresh
      {Stored("tab\there\x01\x7f"), "tab\there\xef\xbf\xbd\xef\xbf\xbd"},  // controls but tab
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(DecodeTitle(c.stored), c.decoded) << testing::PrintToString(c.stored);
  }
}

// A title that fills the store's 30 bytes is marked as cut, and the half of
// a two-byte character that the cut left is dropped, never shown broken.
TEST(DecodeStoredTitle, MarksTheCutAndDropsAHalfCharacter) {
  struct Case {
    std::string stored;
    std::string text;
    bool cut;
  } cases[] = {
      {Stored("PORTAL FRAME"), "PORTAL FRAME", false},
      {"MEZZANINE 3.0 TF/M OVER THE WH", "MEZZANINE 3.0 TF/M OVER THE WH", true},
      // "a", 14 two-byte characters and the lead byte of a fifteenth.
      {"\x61\x95\xd0\x8e\x9d\x82\xbf\x97\xc0\x82\xcc\x90\xe6\x92\x5b\x82\xc9\x8f\x57\x92\x86\x89\xd7"
       "\x8f\x64\x82\xf0\x8d\xec\x97",
       "\x61\xe7\x89\x87\xe6\x8c\x81\xe3\x81\xa1\xe6\xa2\x81\xe3\x81\xae\xe5\x85\x88\xe7\xab\xaf\xe3\x81"
       "\xab\xe9\x9b\x86\xe4\xb8\xad\xe8\x8d\xb7\xe9\x87\x8d\xe3\x82\x92\xe4\xbd\x9c",
       true},
      // A trail byte in the lead range is read as a trail, not dropped.
      {std::string(28, 'a') + "\x89\xe0", std::string(28, 'a') + "\xe9\x9c\x9e", true},
  };
  for (const Case& c : cases) {
    const StoredTitle title = DecodeStoredTitle(c.stored);
    EXPECT_EQ(title.text, c.text) << testing::PrintToString(c.stored);
    EXPECT_EQ(title.cut, c.cut) << testing::PrintToString(c.stored);
  }
}

// With the length of the value read, the mark says exactly whether bytes
// were cut: a title of exactly 30 characters has none, one cut where its
// 30th byte is a blank has it.
TEST(DecodeStoredTitle, MarksACutExactlyWhenBytesWereCut) {
  struct Case {
    std::string stored;
    std::size_t read;
    std::string text;
    bool cut;
  } cases[] = {
      {"NODAL LOADS AT THE EAVES LEVEL", 30, "NODAL LOADS AT THE EAVES LEVEL", false},
      {"ROOF LOAD OVER THE WHOLE SPAN ", 38, "ROOF LOAD OVER THE WHOLE SPAN", true},
      {Stored("SHORT"), 5, "SHORT", false},
      {std::string(30, '\0'), 0, "", false},  // no value
      // The lead byte of a character cut in half is left out only when cut.
      {std::string(29, 'a') + "\x93", 31, std::string(29, 'a'), true},
      {std::string(29, 'a') + "\x93", 30, std::string(29, 'a') + "\xef\xbf\xbd", false},
  };
  for (const Case& c : cases) {
    const StoredTitle title = DecodeStoredTitle(c.stored, c.read);
    EXPECT_EQ(title.text, c.text) << testing::PrintToString(c.stored);
    EXPECT_EQ(title.cut, c.cut) << testing::PrintToString(c.stored);
  }
}

}  // namespace
}  // namespace planeframe
