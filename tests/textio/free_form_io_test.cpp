/*
 * Checks list-directed reading and writing by passing small files through a connected unit and
 * comparing the results byte for byte. The reading tests write a file, connect a unit and call
 * ReadFreeForm; two of them then fetch one more record to see how much input the statement took.
 * Inputs that must fail run in a child process, since the failure ends the process. Each case
 * connects its unit afresh, so none starts where the one before it left off.
 */
#include "textio/free_form_io.h"

#include <gtest/gtest.h>

#include "child_process.h"
#include "textio/units.h"

namespace planeframe {
namespace {

using testing::ChildRun;
using testing::ReadWholeFile;
using testing::RunInChild;
using testing::ScratchDirectory;
using testing::WriteWholeFile;

// Units that no other test of this process uses.
constexpr int ReadUnit = 7;
constexpr int WriteUnit = 8;

// The text must be at most 30 bytes: the subtraction is unsigned, so a longer one would ask for an
// enormous string and throw. "PORTAL FRAME" has 12 bytes and gets 18 blanks.
std::string Padded(const std::string& text) { return text + std::string(30 - text.size(), ' '); }

// A 30-byte title read from the records, and the record that the next
// statement gets.
TEST(FreeFormInput, TitleItem) {
  // What the item holds before each read, so that a null value, as in ",ABC" or "3*", shows as an
  // item left unchanged.
  const std::string before = Padded("BEFORE");
  struct Case {
    std::string records;
    std::string item;
    std::string nextRecord;
  } cases[] = {
      {"NODAL LOADS\nNEXT\n", Padded("NODAL"), "NEXT"},
      {"'NODAL LOADS'\nNEXT\n", Padded("NODAL LOADS"), "NEXT"},
      {"\"NODAL LOADS\"\n", Padded("NODAL LOADS"), ""},
      {"   'IT''S'   more\nNEXT\n", Padded("IT'S"), "NEXT"},
      {"'say \"hi\", 1/2'\n", Padded("say \"hi\", 1/2"), ""},
      {"'" + std::string(40, 'Q') + "'\n", std::string(30, 'Q'), ""},
      {"\n  \t \n    1    1     5.000\nNEXT\n", Padded("1"), "NEXT"},
      {",ABC\nNEXT\n", before, "NEXT"},
      {"/ABC\n", before, ""},
      {"'ABC\nDEF'\nNEXT\n", Padded("ABCDEF"), "NEXT"},
      {"'AB''\n''CD'\n", Padded("AB''CD"), ""},
      {"3*\n", before, ""},
      {"3*, X\n", before, ""},
      {"3*/X\n", before, ""},
      {"3*'ABC'\n", Padded("ABC"), ""},
      {"12 34\n", Padded("12"), ""},
      {"12/34\n", Padded("12"), ""},
      {"ABC,DEF\n", Padded("ABC"), ""},
      {std::string("AB\0CD\n", 6), Padded("AB"), ""},
      {"''\n", Padded(""), ""},
      {"\x83\x5E\x83\x43\x83\x67\x83\x8B\n", Padded("\x83\x5E\x83\x43\x83\x67\x83\x8B"), ""},
      {"'" + std::string(2049, 'L') + "'\n", std::string(30, 'L'), ""},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    // The extra line end adds an empty record, so FetchRecord succeeds with "" where the statement
    // took the case's last record; without it the file would be at its end.
    WriteWholeFile(dir / "title.dat", c.records + "\n");
    ConnectUnit(ReadUnit, dir / "title.dat", "UNKNOWN", "NULL");
    std::string item = before;
    ReadFreeForm(ReadUnit, std::span<char>(item.data(), item.size()));
    EXPECT_EQ(item, c.item) << c.records;
    std::string_view next;
    ASSERT_TRUE(FetchRecord(ReadUnit, next)) << c.records;
    EXPECT_EQ(next, c.nextRecord) << c.records;
  }
}

// The value's own length, beyond the item's when it was cut: whether a
// title lost bytes, whatever its 30th byte is.
TEST(FreeFormInput, TitleItemGivesTheValuesLength) {
  struct Case {
    std::string records;
    std::size_t length;
  } cases[] = {
      {"NODAL LOADS\n", 5},
      {"'" + std::string(30, 'Q') + "'\n", 30},
      {"'ROOF LOAD OVER THE WHOLE SPAN AND MORE'\n", 38},  // a blank at byte 30
      {"'IT''S'\n", 4},
      {"'ABC\nDEF'\n", 6},
      {"''\n", 0},
      {",ABC\n", 0},
      {"'" + std::string(2049, 'L') + "'\n", 2049},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    WriteWholeFile(dir / "title.dat", c.records);
    ConnectUnit(ReadUnit, dir / "title.dat", "UNKNOWN", "NULL");
    char item[30];
    EXPECT_EQ(ReadFreeForm(ReadUnit, item), c.length) << c.records.substr(0, 40);
  }
}

TEST(FreeFormInput, EmptyItemListTakesOneRecord) {
  ScratchDirectory dir;
  // With an item to read, the open quote would carry the value into the next record. With none the
  // text is not parsed, and NEXT is still there to fetch.
  WriteWholeFile(dir / "lines.dat", "'open quote, anything\nNEXT\n");
  ConnectUnit(ReadUnit, dir / "lines.dat", "UNKNOWN", "NULL");
  ReadFreeForm(ReadUnit);
  std::string_view next;
  ASSERT_TRUE(FetchRecord(ReadUnit, next));
  EXPECT_EQ(next, "NEXT");
}

TEST(FreeFormInput, Failures) {
  // The last two cases fix the limit on a value's length: the tests above read 2049 bytes, 2050
  // fail, and a value continued over two records counts as a whole, 2000 + 50 = 2050.
  struct Case {
    std::string records;
    int number;
  } cases[] = {
      {"", 24},
      {"\n   \n", 24},
      {"\x1A\nTITLE\n", 24},
      {"'ABC\n", 24},
      {"'ABC\nDEF", 24},
      {"3*ABC\n", 59},
      {std::string(2050, 'L') + "\n", 59},
      {"'" + std::string(2000, 'L') + "\n" + std::string(50, 'L') + "'\n", 59},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteWholeFile(dir / "input.dat", c.records);
    ChildRun run = RunInChild(
        [] {
          ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL");
          char title[30];
          ReadFreeForm(InputUnit, title);
          // Reached only when the read returns, and then the status 0 differs from the expected
          // number.
          _exit(0);
        },
        dir.path);
    std::string text = c.number == 24 ? "end-of-file during read" : "list-directed I/O syntax error";
    EXPECT_EQ(run.standardError, "velnor: severe (" + std::to_string(c.number) + "): " + text +
                                     ", unit 1, file " + (dir / "input.dat") + "\n")
        << c.records.substr(0, 20);
    EXPECT_EQ(run.exitStatus, c.number);
  }
}

TEST(FreeFormOutput, Lines) {
  struct Case {
    std::string text;  // "-" for a statement with no item
    std::string line;
  } cases[] = {
      {"-", "\r\n"},
      {"Press any key to continue", " Press any key to continue\r\n"},
      {Padded("PORTAL FRAME"), " " + Padded("PORTAL FRAME") + "\r\n"},
      {"\x95\xCF\x88\xCA\x81\x69\x82\x8D ", " \x95\xCF\x88\xCA\x81\x69\x82\x8D \r\n"},
      {std::string(79, 'w'), " " + std::string(79, 'w') + "\r\n"},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    // The file still holds the previous case's line; the first record written after connecting
    // replaces it, so each comparison sees one line only.
    ConnectUnit(WriteUnit, dir / "lines.dat", "UNKNOWN", "NULL");
    if (c.text == "-") {
      WriteFreeForm(WriteUnit);
    } else {
      WriteFreeForm(WriteUnit, c.text);
    }
    EXPECT_EQ(ReadWholeFile(dir / "lines.dat"), c.line);
  }
}

}  // namespace
}  // namespace planeframe
