// planeframe-report itself, on real folders, where a golden case cannot set
// the scene: links in place of its files, names like its own that belong
// to the user, and what a killed run left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "report/report_files.h"

namespace planeframe {
namespace {

using testing::ChildRun;
using testing::ReadWholeFile;
using testing::RunInChild;
using testing::ScratchDirectory;
using testing::WriteWholeFile;

namespace fs = std::filesystem;

const std::string Golden = std::string(PLANEFRAME_TEST_DATA) + "/golden/";
const std::string EarlierPage = "<p>the report of an earlier run</p>\n";
const std::string EarlierJson = "{\"earlier\": true}\n";

// planeframe-report in directory, with the umask 022.
ChildRun RunReport(const std::string& directory) {
  return RunInChild(
      [] {
        umask(022);
        execl(PLANEFRAME_REPORT_EXECUTABLE, PLANEFRAME_REPORT_EXECUTABLE, static_cast<char*>(nullptr));
        _exit(97);
      },
      directory);
}

struct stat Status(const std::string& path) {
  struct stat status{};
  lstat(path.c_str(), &status);
  return status;
}

// A link named report.html or results.json is replaced by an ordinary file
// of the umask's mode, whatever it points at (a setuid program, the sticky
// temporary folder, the null device, itself, nothing), and what it points at
// is left as it was. A file replaced keeps its own read, write and execute
// bits, never set-user-ID and the like.
TEST(PlaneframeReport, ReplacesLinksAndFilesWithOrdinaryFiles) {
  struct Case {
    const char* name;
    const char* file;    // report.html or results.json
    std::string target;  // the link's target; empty: a file of the mode below
    mode_t mode;         // of the target file made in the folder, or of the file
    mode_t expected;     // of the new file
  } cases[] = {
      {"link to a set-user-ID program", "report.html", "program", 04755, 0644},
      {"link to the sticky temporary folder", "report.html", "/tmp", 0, 0644},
      {"link to the null device", "results.json", "/dev/null", 0, 0644},
      {"link to itself", "report.html", "report.html", 0, 0644},
      {"dangling link", "results.json", "nowhere", 0, 0644},
      {"private file", "report.html", "", 0600, 0600},
      {"set-user-ID file", "results.json", "", 04750, 0750},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteWholeFile(dir / "input.dat", ReadWholeFile(Golden + "cantilever/input.dat"));
    std::string targetBefore;
    if (c.target.empty()) {
      WriteWholeFile(dir / c.file, "earlier\n");
      ASSERT_EQ(chmod((dir / c.file).c_str(), c.mode), 0) << c.name;
    } else {
      if (c.mode != 0) {
        WriteWholeFile(dir / c.target, "#!/bin/sh\n");
        ASSERT_EQ(chmod((dir / c.target).c_str(), c.mode), 0) << c.name;
        targetBefore = ReadWholeFile(dir / c.target);
      }
      ASSERT_EQ(symlink(c.target.c_str(), (dir / c.file).c_str()), 0) << c.name;
    }
    const struct stat targetStatus = Status(c.target.starts_with("/") ? c.target : dir / c.target);

    const ChildRun run = RunReport(dir.path);
    EXPECT_EQ(run.exitStatus, 0) << c.name << ": " << run.standardError;
    for (const char* file : {"report.html", "results.json"}) {
      const struct stat status = Status(dir / file);
      EXPECT_TRUE(S_ISREG(status.st_mode)) << c.name << ": " << file;
      EXPECT_EQ(status.st_mode & 07777, file == std::string(c.file) ? c.expected : 0644)
          << c.name << ": " << file;
    }
    if (!c.target.empty() && c.target != c.file) {
      const struct stat after = Status(c.target.starts_with("/") ? c.target : dir / c.target);
      EXPECT_EQ(after.st_mode, targetStatus.st_mode) << c.name;
      if (c.mode != 0) {
        EXPECT_EQ(ReadWholeFile(dir / c.target), targetBefore) << c.name;
      }
    }
  }
}

// Names like the program's own that belong to the user, files and folders,
// stay as they are; an unstable structure's run removes only results.json.
TEST(PlaneframeReport, NeverMovesOrRemovesNamesItDidNotMake) {
  const char* userNames[] = {".results.json.old", ".report.html.old", ".report.html.AbC123",
                             ".planeframe-report-Mine42.journal", ".planeframe-report-Mine43.commit"};
  for (const bool asFolders : {false, true}) {
    ScratchDirectory dir;
    WriteWholeFile(dir / "input.dat", ReadWholeFile(Golden + "portal-on-rollers/input.dat"));
    WriteWholeFile(dir / "report.html", EarlierPage);
    WriteWholeFile(dir / "results.json", EarlierJson);
    for (const char* name : userNames) {
      if (asFolders) {
        fs::create_directory(dir / name);
      } else {
        WriteWholeFile(dir / name, std::string("the user's ") + name + "\n");
      }
    }
    const ChildRun run = RunReport(dir.path);
    EXPECT_EQ(run.exitStatus, 110);
    EXPECT_EQ(run.standardError, ReadWholeFile(Golden + "portal-on-rollers/expected-stderr"));
    EXPECT_FALSE(fs::exists(dir / "results.json"));
    EXPECT_NE(ReadWholeFile(dir / "report.html"), EarlierPage);
    for (const char* name : userNames) {
      if (asFolders) {
        EXPECT_TRUE(fs::is_directory(dir / name)) << name;
      } else {
        EXPECT_EQ(ReadWholeFile(dir / name), std::string("the user's ") + name + "\n") << name;
      }
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 2 + std::size(userNames)) << "input.dat, report.html and the user's";
  }
}

// What a run killed during the replacement leaves: its journal, the new
// files under their temporary names, second names of the old ones. The
// next run settles it before it reads its model (here one it refuses, so
// that only the settling shows): a replacement that was not committed is
// thrown away, one that was is completed; one that cannot be completed is
// status 3, with the earlier and the new file side by side as they were.
TEST(PlaneframeReport, NextRunSettlesWhatAKilledRunLeft) {
  const std::string base = ".planeframe-report-Kill01";
  struct Case {
    const char* name;
    const char* journalSuffix;
    bool removesResults;       // the journal removes results.json (an unstable run)
    bool resultsFolder;        // results.json became a folder since the kill
    int exitStatus;
    const char* page;          // report.html afterwards
    const char* results;       // results.json afterwards (nullptr: none, "<folder>")
  } cases[] = {
      {"not committed", ".journal", false, false, 64, "earlier page", "earlier results"},
      {"committed", ".commit", false, false, 64, "new page", "new results"},
      {"committed, removing results.json", ".commit", true, false, 64, "new page", nullptr},
      {"committed, results.json now a folder", ".commit", false, true, ReportUnsettledStatus, "new page", "<folder>"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteWholeFile(dir / "input.dat", "x\n");
    WriteWholeFile(dir / "report.html", "earlier page");
    if (c.resultsFolder) {
      fs::create_directory(dir / "results.json");
    } else {
      WriteWholeFile(dir / "results.json", "earlier results");
    }
    const struct stat results = Status(dir / "results.json");
    std::string journal = "planeframe-report replacement\nprocess 999999999\nwrite report.html\n";
    journal += c.removesResults ? "remove results.json " + std::to_string(results.st_dev) + " " +
                                      std::to_string(results.st_ino) + "\n"
                                : "write results.json\n";
    journal += "end\n";
    WriteWholeFile(dir / (base + c.journalSuffix), journal);
    WriteWholeFile(dir / (base + ".report.html.new"), "new page");
    if (!c.removesResults) WriteWholeFile(dir / (base + ".results.json.new"), "new results");
    ASSERT_EQ(link((dir / "report.html").c_str(), (dir / (base + ".report.html.old")).c_str()), 0);
    if (!c.resultsFolder) {
      ASSERT_EQ(link((dir / "results.json").c_str(), (dir / (base + ".results.json.old")).c_str()), 0);
    }

    const ChildRun run = RunReport(dir.path);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name << ": " << run.standardError;
    EXPECT_EQ(ReadWholeFile(dir / "report.html"), c.page) << c.name;
    if (c.results == nullptr) {
      EXPECT_FALSE(fs::exists(dir / "results.json")) << c.name;
    } else if (std::string(c.results) == "<folder>") {
      EXPECT_TRUE(fs::is_directory(dir / "results.json")) << c.name;
      EXPECT_EQ(run.standardError,
                "planeframe-report: cannot write results.json: Is a directory; the replacement " +
                    base + ".commit could be neither completed nor undone, so report.html and "
                    "results.json may not belong together until the next run in this folder "
                    "completes it\n")
          << c.name;
      continue;  // the journal stays for the next run
    } else {
      EXPECT_EQ(ReadWholeFile(dir / "results.json"), c.results) << c.name;
    }
    for (const auto& entry : fs::directory_iterator(dir.path)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "input.dat" || name == "report.html" || name == "results.json")
          << c.name << ": " << name << " was left";
    }
  }
}

}  // namespace
}  // namespace planeframe
