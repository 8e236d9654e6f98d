// planeframe-report's two files under interruption, on real folders.
//
// The walk: the replacement of report.html and results.json, as the
// program runs it (ReplaceReportFiles, then the program's own ending),
// is stopped at every system call it makes in turn: by each console
// signal (SIGINT, SIGQUIT, SIGHUP, SIGTERM), by SIGKILL, by a folder that
// appears in place of a missing file, and by the folder turning read-only
// (every change refused from then on). After each, the folder must hold the
// earlier pair or the new pair, whole, and nothing else of the run's; the
// exit status must say which (200: the earlier pair, 201: the new pair,
// 110: the unstable page without results, 2: the earlier pair after a
// refusal, 3: a replacement left for the next run). After SIGKILL, which no
// process can hold off, and after a read-only folder, the next run must
// complete or undo what was left before anything else, to the pair the
// status said. Names of the folder that the program did not make never
// change.
//
// The kill test: the program itself, on the largest model, ended at random
// moments by a random signal, a few hundred times: never a mixed pair,
// never a lost file, never a status that says otherwise.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "report/folder_calls.h"
#include "report/report_files.h"
#include "textio/run_time_failure.h"

namespace planeframe {
namespace {

using testing::ChildRun;
using testing::ReadWholeFile;
using testing::RunInChild;
using testing::WriteWholeFile;

namespace fs = std::filesystem;

// A fresh folder on a memory file system where there is one (flushes to
// the disk cost nothing there), removed at the end.
struct Folder {
  std::string path;
  explicit Folder(bool inMemory = true) {
    const fs::path base = inMemory && fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                                    : fs::temp_directory_path();
    std::string pattern = (base / "planeframe-commit-XXXXXX").string();
    path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// What a folder holds: each file's bytes, or "<folder>" for a folder.
using Contents = std::map<std::string, std::string>;

Contents Read(const std::string& folder) {
  Contents contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    contents[name] = entry.is_directory() ? "<folder>" : ReadWholeFile(entry.path().string());
  }
  return contents;
}

std::string Show(const Contents& contents) {
  std::string text;
  for (const auto& [name, bytes] : contents) {
    text += "  " + name + ": " + (bytes.size() > 40 ? bytes.substr(0, 40) + "..." : bytes) + "\n";
  }
  return text;
}

const std::string EarlierPage = "<p>the report of an earlier run</p>\n";
const std::string EarlierJson = "{\"earlier\": true}\n";
const std::string NewPage = "<!DOCTYPE html>\n" + std::string(100000, 'p') + "\n</html>\n";
const std::string NewJson = "{\"new\": true, \"values\": [" + std::string(20000, '1') + "]}\n";

// Names that look like the program's but are the user's: never touched.
const Contents Bystanders = {
    {".results.json.old", "the user's own file\n"},
    {".report.html.old", "another of the user's files\n"},
    {".report.html.AbC123", "a name like an old temporary one\n"},
    {".planeframe-report-Mine42.journal", "not a journal of the program\n"},
};

struct Scenario {
  const char* name;
  bool earlierPair;  // report.html and results.json of an earlier run
  bool unstable;     // the new run removes results.json (status 110)
};

constexpr Scenario Scenarios[] = {
    {"new pair over an earlier pair", true, false},
    {"first pair", false, false},
    {"unstable page over an earlier pair", true, true},
};

Contents EarlierState(const Scenario& s) {
  Contents state = Bystanders;
  if (s.earlierPair) {
    state["report.html"] = EarlierPage;
    state["results.json"] = EarlierJson;
  }
  return state;
}

Contents NewState(const Scenario& s) {
  Contents state = Bystanders;
  state["report.html"] = NewPage;
  if (!s.unstable) state["results.json"] = NewJson;
  return state;
}

void Prepare(const Folder& folder, const Scenario& s) {
  for (const auto& [name, bytes] : EarlierState(s)) WriteWholeFile(folder / name, bytes);
}

// What the walk does at the chosen system call.
struct Action {
  const char* name;
  int signal;              // 0: none
  const char* folderName;  // a folder made under this name (nullptr: none)
  bool readOnly;           // every change of the folder refused from then on
};

constexpr Action Actions[] = {
    {"SIGINT", SIGINT, nullptr, false},
    {"SIGQUIT", SIGQUIT, nullptr, false},
    {"SIGHUP", SIGHUP, nullptr, false},
    {"SIGTERM", SIGTERM, nullptr, false},
    {"SIGKILL", SIGKILL, nullptr, false},
    {"folder results.json", 0, "results.json", false},
    {"folder report.html", 0, "report.html", false},
    {"folder made read-only", 0, nullptr, true},
};

// Shared with the child: the calls counted, the one to act at, and whether
// the folder was made.
struct Shared {
  unsigned calls;
  unsigned actAt;
  int signal;
  char folderName[32];
  bool folderMade;
  bool readOnly;
};
Shared* Walk = nullptr;

int OnSystemCall(const char*) {
  ++Walk->calls;
  if (Walk->calls == Walk->actAt) {
    if (Walk->signal != 0) kill(getpid(), Walk->signal);
    if (Walk->folderName[0] != '\0') Walk->folderMade = mkdir(Walk->folderName, 0755) == 0;
  }
  // Only the calls that change the folder take the refusal.
  return Walk->readOnly && Walk->calls >= Walk->actAt ? EACCES : 0;
}

// The folder without what a run left of its own (a journal, temporary
// files, second names), which the next run settles.
Contents WithoutLeftovers(Contents contents) {
  std::erase_if(contents, [](const auto& entry) {
    return entry.first.starts_with(".planeframe-report-") && Bystanders.count(entry.first) == 0;
  });
  return contents;
}

// The replacement as planeframe-report runs it, and its ending.
void ReplaceAndEnd(const Scenario& s) {
  StartUp();
  folder::BeforeSystemCall = OnSystemCall;
  const FileReplacement files[] = {{"report.html", &NewPage},
                                   {"results.json", s.unstable ? nullptr : &NewJson}};
  ReplaceReportFiles("", files);
  if (s.unstable) ReportCondition(Severe(110), NoUnit, "the structure is unstable");
  StopRun();
}

// The first step of the next run.
void SettleAndEnd() {
  StartUp();
  SettleReportFolder("");
  StopRun();
}

std::string EventLine(int signal) {
  const char* event = signal == SIGINT    ? "control-C"
                      : signal == SIGQUIT ? "control-BREAK"
                      : signal == SIGHUP  ? "menu-CLOSE"
                                          : "unknown";
  return std::string("velnor: error (200): program aborting due to ") + event + " event\n";
}

// What is wrong with the folder and the ending after the action; empty when
// nothing is.
std::string Judge(const Scenario& s, const Action& a, const ChildRun& run, const Contents& after,
                  bool folderMade) {
  if (a.signal == SIGKILL) return "";  // judged after the next run has settled the folder
  Contents earlier = EarlierState(s);
  Contents fresh = NewState(s);
  // A folder that refuses every change keeps what the run had made so far.
  Contents files = a.readOnly ? WithoutLeftovers(after) : after;
  if (a.readOnly) {
    const int status = run.exitStatus;
    if (status == ReportUnsettledStatus) return "";  // judged after the next run has settled the folder
    if (status == 2 && files == earlier &&
        run.standardError.ends_with(": Permission denied\n")) {
      return "";
    }
    if (status == (s.unstable ? 110 : 0) && files == fresh) return "";
    return "status " + std::to_string(status) + " with " +
           (files == earlier ? "the earlier pair" : files == fresh ? "the new pair" : "a mixed pair");
  }
  if (folderMade) {
    // The folder that appeared stays, empty, where it appeared.
    if (after.count(a.folderName) == 0 || after.at(a.folderName) != "<folder>") {
      return std::string("the folder ") + a.folderName + " was moved or removed";
    }
    files.erase(a.folderName);
    earlier.erase(a.folderName);
    fresh.erase(a.folderName);
  }
  const bool isEarlier = files == earlier;
  const bool isNew = files == fresh;
  if (!isEarlier && !isNew) return "neither the earlier nor the new pair";

  const int status = run.exitStatus;
  if (a.signal != 0) {
    const std::string event = EventLine(a.signal);
    if (status == 200) return isEarlier && run.standardError == event ? "" : "200 with the new pair";
    if (status == 201) {
      return isNew && !s.unstable && run.standardError == event ? "" : "201 but not the new pair";
    }
    if (status == 110) {
      return isNew && s.unstable &&
                     run.standardError == "velnor: severe (110): the structure is unstable\n"
                 ? ""
                 : "110 but not the unstable page";
    }
    return "status " + std::to_string(status) + " after " + a.name;
  }
  // A folder in the way: refused with the earlier pair, or too late to be
  // in the way.
  if (status == 2) {
    const std::string message =
        std::string("planeframe-report: cannot write ") + a.folderName + ": Is a directory\n";
    return isEarlier && folderMade && run.standardError == message ? "" : "2 but not refused";
  }
  if (status == (s.unstable ? 110 : 0)) return isNew ? "" : "status of the new pair without it";
  return "status " + std::to_string(status);
}

TEST(ReportCommitWalk, EverySystemCallInterruptedLeavesOnePairWhole) {
  void* shared = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                      -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  Walk = static_cast<Shared*>(shared);
  int wrong = 0;
  int runs = 0;
  std::map<int, int> endings;  // exit status (-1: a signal) to runs
  for (const Scenario& s : Scenarios) {
    // The calls of the replacement undisturbed.
    Folder clean;
    Prepare(clean, s);
    *Walk = Shared{};
    const ChildRun cleanRun = RunInChild([&] { ReplaceAndEnd(s); }, clean.path);
    ASSERT_EQ(cleanRun.exitStatus, s.unstable ? 110 : 0) << s.name << cleanRun.standardError;
    ASSERT_EQ(Read(clean.path), NewState(s)) << s.name;
    const unsigned calls = Walk->calls;
    ASSERT_GT(calls, 20u) << s.name;

    for (const Action& a : Actions) {
      // A folder can only appear where a name is free at some moment.
      if (a.folderName != nullptr && EarlierState(s).count(a.folderName) != 0 &&
          NewState(s).count(a.folderName) != 0) {
        continue;
      }
      for (unsigned k = 1; k <= calls; ++k) {
        Folder folder;
        Prepare(folder, s);
        *Walk = Shared{0, k, a.signal, {}, false, a.readOnly};
        if (a.folderName != nullptr) std::snprintf(Walk->folderName, 32, "%s", a.folderName);
        const ChildRun run = RunInChild([&] { ReplaceAndEnd(s); }, folder.path);
        ++runs;
        ++endings[run.exitStatus];
        std::string problem = Judge(s, a, run, Read(folder.path), Walk->folderMade);
        if (problem.empty() && a.signal == SIGKILL && run.signal != SIGKILL) problem = "not killed";
        if (problem.empty() && (a.signal == SIGKILL || a.readOnly)) {
          // The next run, in a folder that takes changes again, settles
          // what was left: to the pair the status said, or to either after
          // a kill or an unsettled replacement.
          const Contents before = WithoutLeftovers(Read(folder.path));
          *Walk = Shared{};
          const ChildRun next = RunInChild(SettleAndEnd, folder.path);
          const Contents settled = Read(folder.path);
          const bool either = a.signal == SIGKILL || run.exitStatus == ReportUnsettledStatus;
          if (next.exitStatus != 0) {
            problem = "the next run ended with " + std::to_string(next.exitStatus);
          } else if (either ? settled != EarlierState(s) && settled != NewState(s)
                            : settled != before) {
            problem = "after the next run: not the pair the status said, or files left";
          }
        }
        if (!problem.empty() && ++wrong <= 10) {
          ADD_FAILURE() << s.name << ", " << a.name << " at call " << k << " of " << calls << ": "
                        << problem << "\n  status " << run.exitStatus << ", standard error: "
                        << run.standardError << "  folder:\n" << Show(Read(folder.path));
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << runs << " runs";
  // Each ending the walk is to reach was reached.
  for (const int status : {-1, 0, 2, ReportUnsettledStatus, 110, 200, 201}) {
    EXPECT_GT(endings[status], 0) << "no run ended with " << status;
  }
  std::printf("%d runs:", runs);
  for (const auto& [status, count] : endings) std::printf(" %d ended with %d;", count, status);
  std::printf("\n");
  munmap(shared, sizeof(Shared));
}

// planeframe-report in folder, ended by signal after delay (if it still
// runs then); its exit status, or -1 when a signal ended it.
int RunReportInterrupted(const std::string& folder, std::chrono::microseconds delay, int signal,
                         int* endedBy) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(folder.c_str()) != 0) _exit(98);
    execl(PLANEFRAME_REPORT_EXECUTABLE, PLANEFRAME_REPORT_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(97);
  }
  if (delay.count() >= 0) {
    usleep(static_cast<useconds_t>(delay.count()));
    kill(child, signal);
  }
  int status = 0;
  waitpid(child, &status, 0);
  *endedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasJournal(const Contents& contents) {
  for (const auto& [name, bytes] : contents) {
    if (name.starts_with(".planeframe-report-")) return true;
  }
  return false;
}

TEST(ReportKill, RandomSignalsNeverLeaveAMixedPairOrLoseAFile) {
  const std::string model =
      ReadWholeFile(std::string(PLANEFRAME_TEST_DATA) + "/golden/portal-frame-sway/input.dat");
  const std::string unstableModel =
      ReadWholeFile(std::string(PLANEFRAME_TEST_DATA) + "/golden/portal-on-rollers/input.dat");
  ASSERT_FALSE(model.empty());
  ASSERT_FALSE(unstableModel.empty());

  // The new pairs, and how long a run takes.
  std::map<bool, Contents> fresh;
  std::chrono::microseconds duration{0};
  for (const bool unstable : {false, true}) {
    Folder folder(false);
    WriteWholeFile(folder / "input.dat", unstable ? unstableModel : model);
    int endedBy = 0;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunReportInterrupted(folder.path, std::chrono::microseconds(-1), 0, &endedBy),
              unstable ? 110 : 0);
    duration = std::max(duration, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - started));
    fresh[unstable] = Read(folder.path);
  }

  // The page's date may change its minute between runs: a page is the new
  // one when it has the new one's length and is not the earlier one.
  auto judge = [&](const Contents& after, bool unstable, bool& isNew) {
    const Contents& expected = fresh[unstable];
    isNew = after.size() == expected.size() && after.count("report.html") != 0 &&
            after.at("report.html").size() == expected.at("report.html").size() &&
            after.at("report.html") != EarlierPage;
    for (const auto& [name, bytes] : expected) {
      if (name != "report.html" && (after.count(name) == 0 || after.at(name) != bytes)) {
        isNew = false;
      }
    }
    const Contents earlier = {{"input.dat", unstable ? unstableModel : model},
                              {"report.html", EarlierPage},
                              {"results.json", EarlierJson}};
    return isNew || after == earlier;
  };

  constexpr int Signals[] = {SIGKILL, SIGKILL, SIGINT, SIGQUIT, SIGHUP, SIGTERM};
  std::mt19937 random(20261215);
  // At least 50 runs however slow the machine (sanitizers, other work
  // beside), then as many as 30 seconds allow.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int runs = 0;
  int inReplacement = 0;
  int wrong = 0;
  for (; runs < 300 && (runs < 50 || std::chrono::steady_clock::now() < deadline); ++runs) {
    const bool unstable = runs % 5 == 4;
    const int signal = Signals[random() % std::size(Signals)];
    // Most moments near the end of the run, where the files are replaced.
    const double at = runs % 3 == 0 ? std::uniform_real_distribution<>(0.0, 1.1)(random)
                                    : std::uniform_real_distribution<>(0.7, 1.05)(random);
    const auto delay = std::chrono::microseconds(static_cast<long>(at * duration.count()));

    Folder folder(false);
    WriteWholeFile(folder / "input.dat", unstable ? unstableModel : model);
    WriteWholeFile(folder / "report.html", EarlierPage);
    WriteWholeFile(folder / "results.json", EarlierJson);
    int endedBy = 0;
    const int status = RunReportInterrupted(folder.path, delay, signal, &endedBy);
    Contents after = Read(folder.path);
    std::string problem;
    bool isNew = false;
    if (endedBy == SIGKILL) {
      if (HasJournal(after)) ++inReplacement;
      // The next run settles the folder before it reads the model: one it
      // refuses (64) shows what was left.
      WriteWholeFile(folder / "input.dat", "x\n");
      int ignored = 0;
      if (RunReportInterrupted(folder.path, std::chrono::microseconds(-1), 0, &ignored) != 64) {
        problem = "the next run did not refuse the model";
      }
      WriteWholeFile(folder / "input.dat", unstable ? unstableModel : model);
      after = Read(folder.path);
      if (!judge(after, unstable, isNew)) problem = "after the next run: a mixed pair, a lost or a left file";
    } else if (!judge(after, unstable, isNew)) {
      problem = "a mixed pair, a lost or a left file";
    } else if (endedBy != 0) {
      // Ended before the program could handle the signal at all.
      if (isNew) problem = "killed by a signal after writing";
    } else if (status == 201) {
      ++inReplacement;
      if (!isNew || unstable) problem = "201 without the new pair";
    } else if (status == 200) {
      if (isNew) problem = "200 with the new pair";
    } else if (status != (unstable ? 110 : 0) || !isNew) {
      problem = "status " + std::to_string(status) + (isNew ? " with the new" : " with the earlier") +
                " pair";
    }
    if (!problem.empty() && ++wrong <= 10) {
      ADD_FAILURE() << "run " << runs << ", signal " << signal << " after " << delay.count()
                    << " us: " << problem << "\n  status " << status << "\n" << Show(after);
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << runs << " runs";
  std::printf("%d runs, %d of them stopped while the files were replaced\n", runs, inReplacement);
}

}  // namespace
}  // namespace planeframe
