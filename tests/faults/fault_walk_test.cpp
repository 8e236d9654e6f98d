// Every I/O call of every golden case made to fail in turn, on memory files:
// the k-th open, read, write (also cut short halfway), cut or close, for
// every k that the case's run reaches, with the errors of a full disk
// (ENOSPC), a failing medium (EIO), a refused permission (EACCES) and a
// file-size limit (EFBIG): every error for each open, read, cut and close,
// and for the many writes one error each, in turn. Each run must end as the record layer promises
// for that failure:
//   open   refused for EACCES: tried again for reading only, so the run
//          ends as without the fault, or with failure 47 at the first
//          record for output.dat; otherwise failure 30 (open failure)
//   read   failure 39 (error during read)
//   write, short write, cut   failure 38 (error during write)
//   close  the run's own ending, then failure 28 (CLOSE error)
// each naming the unit and the file of the call, after a line with the
// system's text for the error (not for 28 and 47), with the failure number
// as exit status. Calls interrupted by a console event or a processor
// exception end with that event's or exception's message and status (for a
// console event the event's number once output.dat is complete, 200
// before), and a file that the interrupted statement was reading or writing
// is left open (the others are closed). What came before the failure (console, messages) is what
// the run without the fault gave up to there; input.dat is never changed;
// and status 0 only ever ends a run identical to the one without the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "run/run_in_memory.h"
#include "textio/platform.h"
#include "textio/platform_memory.h"
#include "textio/units.h"

namespace planeframe {
namespace {

namespace fs = std::filesystem;
namespace memory = memory_platform;
using memory::IoCall;

const fs::path GoldenFolder = fs::path(PLANEFRAME_TEST_DATA) / "golden";

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct GoldenCase {
  std::optional<std::string> input;
  std::optional<std::string> priorOutput;
  std::string standardInput;
};

struct Outcome {
  std::uint32_t status;
  std::string console;
  std::string errors;
  std::optional<std::string> output;
  std::optional<std::string> input;
  std::vector<memory::CallRecord> calls;
};

Outcome RunCase(const GoldenCase& c, const memory::Fault& fault) {
  MemoryRunFiles files;
  if (c.input) files.input = *c.input;
  if (c.priorOutput) files.priorOutput = *c.priorOutput;
  files.standardInput = c.standardInput;
  files.fault = fault;
  const MemoryRunOutcome run = RunInMemory(files, PlaneframeSteps);
  Outcome o{run.status, std::string(run.console), std::string(run.standardError), std::nullopt,
            std::nullopt, memory::Calls()};
  if (run.resultsFile != nullptr) o.output = *run.resultsFile;
  if (const std::string* input = memory::FindFile("input.dat")) o.input = *input;
  return o;
}

struct FailureKind {
  const char* name;
  IoCall call;
  bool shortWrite;
  int consoleEvent;                  // -1: none
  std::uint32_t processorException;  // 0: none
  const char* ending;                // the last message line of an interruption
  int status;                        // and its exit status once output.dat is complete
};

// The exit status of a console event that comes before output.dat is
// complete: never 0, which means complete results.
constexpr int InterruptedBeforeResults = 200;

// An exception code that the message table does not name (a C++ exception
// leaving a Windows program).
constexpr std::uint32_t UnknownException = 0xE06D7363u;

constexpr FailureKind Kinds[] = {
    {"open", IoCall::Open, false, -1, 0, nullptr, 0},
    {"read", IoCall::Read, false, -1, 0, nullptr, 0},
    {"write", IoCall::Write, false, -1, 0, nullptr, 0},
    {"short write", IoCall::Write, true, -1, 0, nullptr, 0},
    {"cut", IoCall::Cut, false, -1, 0, nullptr, 0},
    {"close", IoCall::Close, false, -1, 0, nullptr, 0},
    {"control-C in a read", IoCall::Read, false, 0, 0,
     "velnor: error (200): program aborting due to control-C event\n", 0},
    {"control-C in a write", IoCall::Write, false, 0, 0,
     "velnor: error (200): program aborting due to control-C event\n", 0},
    {"control-BREAK in a write", IoCall::Write, false, 1, 0,
     "velnor: error (200): program aborting due to control-BREAK event\n", 1},
    {"console closed in a cut", IoCall::Cut, false, 2, 0,
     "velnor: error (200): program aborting due to menu-CLOSE event\n", 2},
    {"shut-down in an open", IoCall::Open, false, 6, 0,
     "velnor: error (200): program aborting due to unknown event\n", 6},
    {"access violation in an open", IoCall::Open, false, -1, platform::AccessViolation,
     "velnor: severe (157): Program Exception - access violation\n", 157},
    {"unknown exception in a close", IoCall::Close, false, -1, UnknownException,
     "velnor: severe (172): Program Exception - exception code = 0x7363 (29539)\n", 172},
};

constexpr int Errors[] = {ENOSPC, EIO, EACCES, EFBIG};

// The unit of the file a call went to, and the name its messages show.
struct UnitFile {
  int unit;
  std::string name;
};

UnitFile UnitOf(int file) {
  if (file == memory::StandardInputFile) return {5, "CONIN$"};
  if (file == memory::StandardOutputFile) return {6, "CONOUT$"};
  const std::string path(memory::CallFileName(file));
  if (path.ends_with("/input.dat")) return {1, path};
  if (path.ends_with("/output.dat")) return {2, path};
  return {0, path};
}

std::string FailureLine(int number, const char* text, const UnitFile& u) {
  return "velnor: severe (" + std::to_string(number) + "): " + text + ", unit " +
         std::to_string(u.unit) + ", file " + u.name + "\n";
}

bool Begins(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool SameEnding(const Outcome& a, const Outcome& b) {
  return a.status == b.status && a.console == b.console && a.errors == b.errors &&
         a.output == b.output;
}

// What is wrong with the run under the fault, judged against the run
// without it; empty when nothing is.
std::string Judge(const GoldenCase& c, const Outcome& clean, const Outcome& run,
                  const FailureKind& kind, int error) {
  if (c.input ? run.input != c.input : run.input.value_or("") != "") return "input.dat changed";
  const auto struck = std::find_if(run.calls.begin(), run.calls.end(),
                                   [](const memory::CallRecord& r) { return r.failed; });
  if (struck == run.calls.end()) return "the fault struck no call";
  const UnitFile u = UnitOf(struck->file);
  const int status = static_cast<int>(run.status & 0xFFu);
  const bool severe = (run.status & 0xC0000000u) == 0xC0000000u;

  if (kind.ending != nullptr) {
    if (!run.errors.ends_with(kind.ending)) return "messages";
    const std::string_view before =
        std::string_view(run.errors).substr(0, run.errors.size() - std::strlen(kind.ending));
    if (!Begins(clean.errors, before)) return "messages before the interruption";
    if (!Begins(clean.console, run.console)) return "console is not the one without the fault";
    // output.dat is complete after its last write in the run without the
    // fault, which is the same run up to the struck call.
    const auto lastResult = std::find_if(clean.calls.rbegin(), clean.calls.rend(),
                                         [](const memory::CallRecord& r) {
                                           return r.kind == IoCall::Write &&
                                                  UnitOf(r.file).unit == ResultsUnit;
                                         });
    const bool resultsComplete =
        lastResult != clean.calls.rend() &&
        struck - run.calls.begin() > clean.calls.rend() - lastResult - 1;
    const bool consoleEvent = kind.consoleEvent >= 0;
    if (status != (consoleEvent && !resultsComplete ? InterruptedBeforeResults : kind.status)) {
      return "status";
    }
    if (kind.call != IoCall::Close && struck->file >= 0 &&
        std::any_of(struck + 1, run.calls.end(), [&](const memory::CallRecord& r) {
          return r.kind == IoCall::Close && r.file == struck->file;
        })) {
      return "the interrupted statement's file was closed";
    }
    return "";
  }

  if (kind.call == IoCall::Close) {
    if (run.errors != clean.errors + FailureLine(28, "CLOSE error", u)) return "messages";
    if (status != 28 || !severe) return "status";
    if (run.console != clean.console || run.output != clean.output) return "console or output.dat";
    return "";
  }
  if (!Begins(clean.console, run.console)) return "console is not the one without the fault";

  std::string tail;
  int number = 0;
  if (kind.call == IoCall::Open && error == EACCES) {
    if (SameEnding(run, clean)) return "";
    if (u.unit != ResultsUnit) return "a read-only input.dat changed the run";
    number = 47;
    tail = FailureLine(47, "write to READONLY file", u);
  } else {
    const char* text = kind.call == IoCall::Open   ? "open failure"
                       : kind.call == IoCall::Read ? "error during read"
                                                   : "error during write";
    number = kind.call == IoCall::Open ? 30 : kind.call == IoCall::Read ? 39 : 38;
    tail = "velnor: " + std::string(std::strerror(error)) + "\n" + FailureLine(number, text, u);
  }
  if (!run.errors.ends_with(tail)) return "messages";
  if (!Begins(clean.errors, std::string_view(run.errors).substr(0, run.errors.size() - tail.size()))) {
    return "messages before the failure";
  }
  if (status != number || !severe) return "status";
  return "";
}

std::vector<std::string> GoldenCaseNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(GoldenFolder)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FaultWalk : public testing::TestWithParam<std::string> {};

TEST_P(FaultWalk, EveryCallFailsAsDocumented) {
  const fs::path folder = GoldenFolder / GetParam();
  GoldenCase c{ReadFile(folder / "input.dat"), ReadFile(folder / "prior-output.dat"),
               ReadFile(folder / "stdin").value_or("\n")};
  const Outcome clean = RunCase(c, {});
  unsigned counts[memory::IoCallKinds] = {};
  for (const memory::CallRecord& r : clean.calls) ++counts[static_cast<int>(r.kind)];
  ASSERT_GT(counts[static_cast<int>(IoCall::Open)], 0u);

  int runs = 0;
  int wrong = 0;
  // Writes are by far the most calls: each takes one of the errors in turn,
  // and every other kind of call every error.
  // An interruption has no error: once over the calls.
  for (const FailureKind& kind : Kinds) {
    for (std::size_t e = 0; e < std::size(Errors); ++e) {
      if (kind.ending != nullptr && e > 0) break;
      for (unsigned k = 1; k <= counts[static_cast<int>(kind.call)]; ++k) {
        if (kind.call == IoCall::Write && kind.ending == nullptr &&
            (k + kind.shortWrite) % std::size(Errors) != e) {
          continue;
        }
        const int error = Errors[e];
        const Outcome run = RunCase(c, {kind.call, k, 1, error, kind.shortWrite,
                                        kind.consoleEvent, kind.processorException});
        ++runs;
        const std::string problem = Judge(c, clean, run, kind, error);
        if (!problem.empty() && ++wrong <= 10) {
          ADD_FAILURE() << GetParam() << ": " << kind.name << " number " << k << " failing with "
                        << (kind.ending != nullptr ? "no error" : std::strerror(error)) << ": " << problem << "\n  status " << (run.status & 0xFFu)
                        << ", standard error:\n" << run.errors;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << runs << " runs";
}

INSTANTIATE_TEST_SUITE_P(GoldenCases, FaultWalk, testing::ValuesIn(GoldenCaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace planeframe
