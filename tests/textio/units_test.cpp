#include "textio/units.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "child_process.h"
#include "textio/free_form_io.h"

namespace planeframe {
namespace {

using testing::ChildRun;
using testing::ReadWholeFile;
using testing::RunInChild;
using testing::ScratchDirectory;
using testing::WriteWholeFile;

// Units that no other test of this process uses.
constexpr int ReadUnit = 3;
constexpr int WriteUnit = 4;

std::string Fixture(const std::string& name) {
  return ReadWholeFile(std::string(PLANEFRAME_TEST_DATA) + "/textio/data/" + name);
}

// Every record the unit delivers up to its end of file.
std::vector<std::string> AllRecords(int unit) {
  std::vector<std::string> records;
  std::string_view record;
  while (FetchRecord(unit, record)) records.emplace_back(record);
  return records;
}

TEST(Units, RecordFraming) {
  struct Case {
    const char* fixture;
    std::vector<std::string> records;
  } cases[] = {
      {"lf_records.dat", {"A", "BB", "", "CCC"}},
      {"crlf_records.dat", {"A", "BB", "", "CCC"}},
      {"last_line_without_lf.dat", {"ONE"}},
      {"ctrl_z_line.dat", {"ONE"}},
      {"cr_and_ctrl_z_inside.dat", {"X\rY", "\x1A\x1A", "Z\x1A", "\r"}},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    // Each file is read from a copy, so that runs side by side never share
    // one.
    WriteWholeFile(dir / c.fixture, Fixture(c.fixture));
    ConnectUnit(ReadUnit, dir / c.fixture, "UNKNOWN", "NULL");
    EXPECT_EQ(AllRecords(ReadUnit), c.records) << c.fixture;
  }
}

TEST(Units, RecordOfAnyLength) {
  ScratchDirectory dir;
  std::string longLine(100000, 'x');
  longLine[0] = '1';
  longLine.back() = '9';
  WriteWholeFile(dir / "long.dat", "short\n" + longLine + "\r\nend\n");
  ConnectUnit(ReadUnit, dir / "long.dat", "UNKNOWN", "NULL");
  EXPECT_EQ(AllRecords(ReadUnit), (std::vector<std::string>{"short", longLine, "end"}));
}

// A line longer than the longest record, or one that never ends (the zero
// device as the file or as the console), ends the run with failure 41 once
// that much is read, not when the memory runs out.
TEST(Units, RecordLengthIsCapped) {
  ScratchDirectory dir;
  const std::string longest(MaxRecordLength, 'x');
  WriteWholeFile(dir / "longest.dat", longest + "\r\nend\n");
  ConnectUnit(ReadUnit, dir / "longest.dat", "UNKNOWN", "NULL");
  EXPECT_EQ(AllRecords(ReadUnit), (std::vector<std::string>{longest, "end"}));

  WriteWholeFile(dir / "longer.dat", longest + "x\nend\n");
  // /dev/full reads as endless zeros, as /dev/zero does, but is a device of
  // its own: a unit locks the file it connects, and planeframe's test of an
  // input.dat that is /dev/zero, run beside this one, would find it locked.
  ASSERT_EQ(symlink("/dev/full", (dir / "zero.dat").c_str()), 0);
  struct Case {
    const char* name;
    int unit;
    std::string file;  // connected to unit 1, or standard input for unit 5
  } cases[] = {
      {"longer record", InputUnit, "longer.dat"},
      {"zero device", InputUnit, "zero.dat"},
      {"zero device as the console", ConsoleInputUnit, "/dev/zero"},
  };
  for (const Case& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    ChildRun run = RunInChild(
        [&] {
          if (c.unit == InputUnit) {
            ConnectUnit(InputUnit, c.file, "UNKNOWN", "NULL");
          } else {
            dup2(open(c.file.c_str(), O_RDONLY), 0);
          }
          std::string_view record;
          FetchRecord(c.unit, record);
          _exit(96);
        },
        dir.path);
    EXPECT_EQ(run.standardError, "velnor: severe (41): insufficient virtual memory\n") << c.name;
    EXPECT_EQ(run.exitStatus, 41) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.name;
  }
}

// Text from a file reaches the console as text: a byte that a terminal
// would act on (ESC, BEL, CR, DEL and the other controls) shows as '?'
// there; a file gets every byte as it is.
TEST(Units, ConsoleShowsControlBytesAsQuestionMarks) {
  ScratchDirectory dir;
  using namespace std::string_literals;
  const std::string record = "\x1b]52;c;cHduZWQ=\x07 \x1b[2J\r\x7f\x01\x1f tab\there\0zero \x81\x40"s;
  ChildRun run = RunInChild(
      [&] {
        ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");
        WriteRecord(ConsoleOutputUnit, record);
        WriteRecord(ResultsUnit, record);
        CloseAllUnits();
        _exit(0);
      },
      dir.path);
  EXPECT_EQ(run.standardOutput,
            "?]52;c;cHduZWQ=? ?[2J???? tab\there\0zero \x81\x40\r\n"s);
  EXPECT_EQ(ReadWholeFile(dir / "output.dat"), record + "\r\n");
}

// output.dat and input.dat as one file under two names.
TEST(Units, UnitsShareFileUnderTwoNames) {
  struct Case {
    const char* name;
    int (*make)(const char* input, const char* output);  // output.dat from input.dat
    bool shared;
  } cases[] = {
      {"apart", [](const char*, const char* output) { return close(creat(output, 0666)); }, false},
      {"symbolic link", [](const char* input, const char* output) { return symlink(input, output); },
       true},
      {"hard link", [](const char* input, const char* output) { return link(input, output); }, true},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteWholeFile(dir / "input.dat", "model\n");
    ASSERT_EQ(c.make((dir / "input.dat").c_str(), (dir / "output.dat").c_str()), 0) << c.name;
    ChildRun run = RunInChild(
        [&] {
          ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL");
          ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");
          const bool console = UnitsShareFile(InputUnit, ConsoleInputUnit);
          _exit(console ? 2 : UnitsShareFile(InputUnit, ResultsUnit) ? 1 : 0);
        },
        dir.path);
    EXPECT_EQ(run.exitStatus, c.shared ? 1 : 0) << c.name;
  }
}

TEST(Units, MissingFileIsCreatedEmpty) {
  ScratchDirectory dir;
  ConnectUnit(ReadUnit, "  " + (dir / "new.dat") + "  ", "UNKNOWN", "NULL");
  EXPECT_EQ(UnitFileName(ReadUnit), dir / "new.dat");
  EXPECT_TRUE(std::filesystem::exists(dir / "new.dat"));
  EXPECT_TRUE(AllRecords(ReadUnit).empty());
}

TEST(Units, OutputFileIsCutAfterTheFirstRecordOnly) {
  ScratchDirectory dir;
  std::string old = Fixture("output_longer_before.dat");
  WriteWholeFile(dir / "output.dat", old);
  ConnectUnit(WriteUnit, dir / "output.dat", "UNKNOWN", "NULL");
  EXPECT_EQ(ReadWholeFile(dir / "output.dat"), old);
  WriteFreeForm(WriteUnit, "new");
  EXPECT_EQ(ReadWholeFile(dir / "output.dat"), " new\r\n");
  WriteFreeForm(WriteUnit);
  WriteRecord(WriteUnit, "third");
  EXPECT_EQ(ReadWholeFile(dir / "output.dat"), " new\r\n\r\nthird\r\n");
}

TEST(Units, NamesOfConsoleAndUnconnectedUnits) {
  EXPECT_EQ(UnitFileName(9), "\"Unknown\"");
  BeginStatement(ConsoleOutputUnit);
  EndStatement(ConsoleOutputUnit);
  EXPECT_EQ(UnitFileName(ConsoleOutputUnit), "CONOUT$");
}

// Takes the name of the user nobody when the test runs as root, so that the
// file's permissions bind.
void GiveUpRoot() {
  if (geteuid() == 0 && setgid(65534) != 0) _exit(97);
  if (geteuid() == 0 && setuid(65534) != 0) _exit(97);
}

TEST(Units, ReadOnlyFileIsReadAndRefusesWrites) {
  ScratchDirectory dir;
  std::filesystem::permissions(dir.path, std::filesystem::perms::all);
  WriteWholeFile(dir / "output.dat", "kept\r\n");
  std::filesystem::permissions(dir / "output.dat", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
  ChildRun run = RunInChild(
      [] {
        GiveUpRoot();
        ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");
        char item[30];
        ReadFreeForm(ResultsUnit, item);
        if (std::string_view(item, 4) != "kept") _exit(96);
        WriteFreeForm(ResultsUnit, "results");
      },
      dir.path);
  EXPECT_EQ(run.standardError, "velnor: severe (47): write to READONLY file, unit 2, file " +
                                   (dir / "output.dat") + "\n");
  EXPECT_EQ(run.exitStatus, 47);
  EXPECT_EQ(ReadWholeFile(dir / "output.dat"), "kept\r\n");
}

TEST(Units, RefusedConnections) {
  ScratchDirectory dir;
  std::filesystem::create_directory(dir / "folder");
  std::string longName(300, 'n');
  struct Case {
    std::string name;
    int error;
    int number;
    std::string message;
  } cases[] = {
      {"missing/input.dat", ENOENT, 29, "(29): file not found, unit 1, file " + (dir / "missing/input.dat")},
      {"folder", EISDIR, 9, "(9): permission to access file denied, unit 1, file " + (dir / "folder")},
      // A full path over 254 characters leaves the name as it was given.
      {longName, ENAMETOOLONG, 43, "(43): file name specification error, unit 1, file " + longName},
  };
  for (const Case& c : cases) {
    ChildRun run = RunInChild([&] { ConnectUnit(InputUnit, c.name, "UNKNOWN", "NULL"); }, dir.path);
    EXPECT_EQ(run.standardError,
              "velnor: " + std::string(std::strerror(c.error)) + "\nvelnor: severe " + c.message + "\n");
    EXPECT_EQ(run.exitStatus, c.number);
  }
}

// A run started without one of its standard streams: the files never take
// the stream's place, so the console unit fails on its missing handle and
// both files stay as they were.
TEST(Units, ClosedStandardStreamStaysClosed) {
  const std::string badHandle = "velnor: " + std::string(std::strerror(EBADF)) + "\n";
  struct Case {
    int stream;
    void (*statement)();
    std::string message;
    int exitStatus;
  } cases[] = {
      {0, [] { ReadFreeForm(ConsoleInputUnit); },
       badHandle + "velnor: severe (39): error during read, unit 5, file CONIN$\n", 39},
      {1, [] { WriteFreeForm(ConsoleOutputUnit, "echo"); },
       badHandle + "velnor: severe (38): error during write, unit 6, file CONOUT$\n", 38},
      // The message has nowhere to go, and goes nowhere else.
      {2, [] { ReadFreeForm(InputUnit); ReadFreeForm(InputUnit); }, "", 24},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteWholeFile(dir / "input.dat", "LINE\n");
    ChildRun run = RunInChild(
        [&] {
          close(c.stream);
          ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL");
          ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");
          c.statement();
        },
        dir.path);
    EXPECT_EQ(run.standardError, c.message) << c.stream;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.stream;
    EXPECT_EQ(ReadWholeFile(dir / "input.dat"), "LINE\n") << c.stream;
    EXPECT_EQ(ReadWholeFile(dir / "output.dat"), "") << c.stream;
  }
}

TEST(Units, FileWrittenByAnotherProgramIsAnOpenFailure) {
  ScratchDirectory dir;
  int fd = open((dir / "input.dat").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
  ChildRun run = RunInChild([] { ConnectUnit(InputUnit, "input.dat", "UNKNOWN", "NULL"); }, dir.path);
  close(fd);
  std::string message = "velnor: severe (30): open failure, unit 1, file " + (dir / "input.dat") + "\n";
  ASSERT_GT(run.standardError.size(), message.size());
  EXPECT_EQ(run.standardError.substr(run.standardError.size() - message.size()), message);
  EXPECT_EQ(run.standardError.substr(0, 8), "velnor: ");
  EXPECT_EQ(run.exitStatus, 30);
}

}  // namespace
}  // namespace planeframe
