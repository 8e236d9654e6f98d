/*
 * Runs small programs in child processes and checks how they end: the text on standard error, the
 * exit status and, where files matter, what is left in them. A child is needed because the
 * failures, stops, events and faults under test end the process. The bodies start with ConnectBoth
 * or StartUp and then bring about the condition; the parent compares once RunInChild returns.
 * Statuses 95 to 97 mark a step of the test itself that did not go as planned.
 */
#include "textio/run_time_failure.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdint>

#include "child_process.h"
#include "textio/formatted_io.h"
#include "textio/platform.h"
#include "textio/free_form_io.h"
#include "textio/units.h"

namespace planeframe {
namespace {

using testing::ChildRun;
using testing::ReadWholeFile;
using testing::RunInChild;
using testing::ScratchDirectory;
using testing::WriteWholeFile;

// The blanks around input.dat are not part of the name, as the messages expected below show.
// Connecting creates a missing file empty, so a run without input.dat fails at its first read,
// with 24, not here.
void ConnectBoth() {
  StartUp();
  ConnectUnit(InputUnit, " input.dat ", "UNKNOWN", "NULL");
  ConnectUnit(ResultsUnit, "output.dat", "UNKNOWN", "NULL");
}

void ReadCount() {
  std::int32_t count = 0;
  ReadFormatted(InputUnit, CountFormat, {count});
}

void ReadTitle() {
  char title[30];
  ReadFreeForm(InputUnit, title);
}

// Whole runs that end in a failure or a stop: what standard error receives
// (DIR stands for the run's directory) and the exit status a parent sees.
TEST(RunTimeFailure, MessagesAndExitStatus) {
  struct Case {
    const char* name;
    const char* inputFile;  // nullptr: no "input.dat" before the run
    const char* standardInput;
    void (*body)();
    std::string message;
    int exitStatus;
  } cases[] = {
      {"missing input", nullptr, "", [] { ConnectBoth(); ReadCount(); },
       "velnor: severe (24): end-of-file during read, unit 1, file DIR/input.dat\n", 24},
      {"console at its end", "", "", [] { ConnectBoth(); ReadFreeForm(ConsoleInputUnit); },
       "velnor: severe (24): end-of-file during read, unit 5, file CONIN$\n", 24},
      {"letter in count", "        1X\n", "", [] { ConnectBoth(); ReadCount(); },
       "velnor: severe (64): input conversion error, unit 1, file DIR/input.dat\n", 64},
      {"bad repeat count", "3*ABC\n", "", [] { ConnectBoth(); ReadTitle(); },
       "velnor: severe (59): list-directed I/O syntax error, unit 1, file DIR/input.dat\n", 59},
      {"normal stop", "", "\n", [] { ConnectBoth(); ReadFreeForm(ConsoleInputUnit); StopRun(); },
       "", 0},
      {"info note returns", "", "",
       [] {
         ConnectBoth();
         // An info condition returns to its caller, so StopRun decides the status, 0. NoUnit
         // leaves the unit and file out of the message.
         ReportCondition(InfoLevel + 5, NoUnit, "a note");
         StopRun();
       },
       "velnor: info (5): a note\n", 0},
      {"severe condition of the caller", "", "",
       [] {
         ConnectBoth();
         // A severe condition does not return, or StopRun would end the run with 0. The message
         // carries the full 300, but the parent gets only the low eight bits of the status: 300 -
         // 256 = 44.
         ReportCondition(Severe(300), InputUnit, "model refused");
         StopRun();
       },
       "velnor: severe (300): model refused, unit 1, file DIR/input.dat\n", 300 & 0xFF},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    if (c.inputFile != nullptr) WriteWholeFile(dir / "input.dat", c.inputFile);
    ChildRun run = RunInChild(c.body, dir.path, c.standardInput);
    std::string expected = c.message;
    if (auto at = expected.find("DIR"); at != std::string::npos) expected.replace(at, 3, dir.path);
    EXPECT_EQ(run.standardError, expected) << c.name;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name;
    EXPECT_EQ(run.standardOutput, "") << c.name;
    // Failing while reading leaves both files as they were (created empty
    // when missing).
    EXPECT_EQ(ReadWholeFile(dir / "input.dat"), c.inputFile ? c.inputFile : "") << c.name;
    EXPECT_TRUE(std::filesystem::exists(dir / "output.dat")) << c.name;
  }
}

TEST(RunTimeFailure, EchoBeforeTheFailureReachesTheConsoleFirst) {
  ScratchDirectory dir;
  WriteWholeFile(dir / "input.dat", "         2\n");
  ChildRun run = RunInChild(
      [] {
        ConnectBoth();
        std::int32_t count = 0;
        ReadFormatted(InputUnit, CountFormat, {count});
        WriteFormatted(ConsoleOutputUnit, CountFormat, {count});
        // The only record is already read, so this fails with 24. The echoed count must still
        // appear, so it cannot be lost in a buffer when the failure ends the process.
        ReadCount();
      },
      dir.path);
  EXPECT_EQ(run.standardOutput, "         2\r\n");
  EXPECT_EQ(run.standardError, "velnor: severe (24): end-of-file during read, unit 1, file " +
                                   (dir / "input.dat") + "\n");
}

// A console event while the run waits for a line of console input: with
// its results complete (planeframe's closing prompt) the event's number is
// the status, as it always was; before, 200, so that no interrupted run
// ends with the status of complete results.
TEST(RunTimeFailure, ConsoleEventsEndTheRunWith200UntilTheResultsAreComplete) {
  // Each signal stands for one console event, whose number is the status in the rows with complete
  // results: SIGINT 0, SIGQUIT 1, SIGHUP 2, SIGTERM 6. A complete run ended by control-C therefore
  // has the same status as a normal stop.
  struct Case {
    int signal;
    const char* event;
    bool resultsComplete;
    int exitStatus;
  } cases[] = {
      {SIGINT, "control-C", true, 0},     {SIGQUIT, "control-BREAK", true, 1},
      {SIGHUP, "menu-CLOSE", true, 2},    {SIGTERM, "unknown", true, 6},
      {SIGINT, "control-C", false, 200},  {SIGQUIT, "control-BREAK", false, 200},
      {SIGHUP, "menu-CLOSE", false, 200}, {SIGTERM, "unknown", false, 200},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    ChildRun run = RunInChild(
        [&] {
          ConnectBoth();
          WriteFreeForm(ResultsUnit, "results");
          if (c.resultsComplete) SetConsoleEventStatus(EventNumberStatus);
          if (write(ready[1], "r", 1) != 1) _exit(95);
          ReadFreeForm(ConsoleInputUnit);
        },
        dir.path, "",
        [&](pid_t child) {
          char byte;
          if (read(ready[0], &byte, 1) == 1) {
            // The child sends its byte before the console read starts, so the pause gives it time
            // to be waiting there when the signal comes.
            usleep(100 * 1000);
            kill(child, c.signal);
          }
        });
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(run.standardError,
              std::string("velnor: error (200): program aborting due to ") + c.event + " event\n");
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.event;
    EXPECT_EQ(ReadWholeFile(dir / "output.dat"), " results\r\n");
  }
}

// Events held back while a step must not stop halfway: the step goes on,
// and the held event ends the run where they are released, or at the
// normal stop; a severe failure meanwhile keeps its own status.
TEST(RunTimeFailure, HeldConsoleEventEndsTheRunWhenReleased) {
  struct Case {
    const char* name;
    void (*end)();
    std::string message;
    int exitStatus;
  } cases[] = {
      {"released", [] { platform::ReleaseConsoleEvents(); _exit(97); },
       "velnor: error (200): program aborting due to control-C event\n", 200},
      {"normal stop", [] { StopRun(); },
       "velnor: error (200): program aborting due to control-C event\n", 200},
      {"severe failure", [] { ReadCount(); },
       "velnor: severe (24): end-of-file during read, unit 1, file DIR/input.dat\n", 24},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ChildRun run = RunInChild(
        [&] {
          ConnectBoth();
          platform::HoldConsoleEvents();
          // A signal that a process sends to itself is already delivered or pending when kill
          // returns, so unlike the test above no pipe or pause is needed before asking.
          kill(getpid(), SIGINT);
          if (!platform::ConsoleEventWaiting()) _exit(96);
          WriteFreeForm(ResultsUnit, "went on");
          c.end();
        },
        dir.path);
    std::string expected = c.message;
    if (const auto at = expected.find("DIR"); at != std::string::npos) {
      expected.replace(at, 3, dir.path);
    }
    EXPECT_EQ(run.standardError, expected) << c.name;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name;
    EXPECT_EQ(ReadWholeFile(dir / "output.dat"), " went on\r\n") << c.name;
  }
}

// Each call uses at least 4096 bytes of stack. The volatile array keeps the compiler from dropping
// the frame, and adding frame[0] after the inner call keeps the recursion from becoming a loop.
// The test for INT_MAX stops depth + 1 from overflowing.
int Recurse(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == INT_MAX) return 0;
  return Recurse(depth + 1) + frame[0];
}

// Faults on purpose, past the undefined-behaviour checks of a sanitizing
// build, so that the processor itself raises them.
[[gnu::no_sanitize("undefined")]] void StoreToNowhere() {
  // The pointer itself is volatile, so the compiler must load it and cannot reason from its being
  // null; the volatile target keeps the store from being removed.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

[[gnu::no_sanitize("undefined")]] void DivideByZero() {
  volatile int zero = 0;
  volatile int seven = 7;
  volatile int quotient = seven / zero;
  (void)quotient;
}

// Processor exceptions during the run.
TEST(RunTimeFailure, GuardTurnsProcessorExceptionsIntoMessages) {
  struct Case {
    void (*fault)();
    int number;
    const char* text;
  } cases[] = {
      {StoreToNowhere, 157, "access violation"},
      {DivideByZero, 164, "integer divide by zero"},
      {[] { __builtin_trap(); }, 168, "illegal instruction"},
      {[] {
         // With 1048576 bytes of stack and at least 4096 for each call, Recurse overflows within
         // 256 calls. StoreToNowhere and Recurse both touch memory they may not, yet must be
         // reported apart, as 157 and 170.
         struct rlimit limit{1 << 20, 1 << 20};
         setrlimit(RLIMIT_STACK, &limit);
         StartUp();
         Recurse(0);
       },
       170, "stack overflow"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ChildRun run = RunInChild(
        [&] {
          ConnectBoth();
          c.fault();
        },
        dir.path);
    EXPECT_EQ(run.standardError, "velnor: severe (" + std::to_string(c.number) +
                                     "): Program Exception - " + c.text + "\n");
    EXPECT_EQ(run.exitStatus, c.number);
  }
}

TEST(RunTimeFailure, FloatingPointNeverTraps) {
  ChildRun run = RunInChild([] {
    StartUp();
    // Dividing by a volatile zero leaves the first two divisions to run time. The four values are
    // infinity, not-a-number, an overflow to infinity and an underflow to zero; none may raise a
    // signal.
    volatile double zero = 0.0;
    volatile double values[] = {1.0 / zero, zero / zero, 1e308 * 10.0, 1e-308 / 1e100};
    (void)values;
    StopRun();
  });
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
}  // namespace planeframe
