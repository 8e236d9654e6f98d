// The planeframe program itself, on real folders, where a golden case
// cannot set the scene: links between its files, and files and consoles
// that never end a line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include "child_process.h"

namespace planeframe {
namespace {

using testing::ChildRun;
using testing::ReadWholeFile;
using testing::RunInChild;
using testing::ScratchDirectory;
using testing::WriteWholeFile;

const std::string Example = std::string(PLANEFRAME_TEST_DATA) + "/../examples/portal-frame/";

// planeframe in directory, with standard input from the file stdinFile.
ChildRun RunPlaneframe(const std::string& directory, const std::string& stdinFile) {
  return RunInChild(
      [&] {
        dup2(open(stdinFile.c_str(), O_RDONLY), 0);
        execl(PLANEFRAME_EXECUTABLE, PLANEFRAME_EXECUTABLE, static_cast<char*>(nullptr));
        _exit(97);
      },
      directory);
}

// output.dat that is input.dat under another name: refused before any
// record is read, so the model is never overwritten by its results.
TEST(Planeframe, RefusesResultsFileThatIsItsInputFile) {
  struct Case {
    const char* name;
    int (*make)(const std::string& folder);
  } cases[] = {
      {"symbolic link", [](const std::string& f) { return symlink("input.dat", (f + "/output.dat").c_str()); }},
      {"symbolic link by full path",
       [](const std::string& f) { return symlink((f + "/input.dat").c_str(), (f + "/output.dat").c_str()); }},
      {"hard link",
       [](const std::string& f) { return link((f + "/input.dat").c_str(), (f + "/output.dat").c_str()); }},
  };
  const std::string model = ReadWholeFile(Example + "input.dat");
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteWholeFile(dir / "input.dat", model);
    WriteWholeFile(dir / "enter", "\n");
    ASSERT_EQ(c.make(dir.path), 0) << c.name;
    const ChildRun run = RunPlaneframe(dir.path, dir / "enter");
    EXPECT_EQ(run.standardError, "velnor: severe (111): output.dat is the same file as input.dat, "
                                 "unit 2, file " + (dir / "output.dat") + "\n") << c.name;
    EXPECT_EQ(run.exitStatus, 111) << c.name;
    EXPECT_EQ(run.standardOutput, "") << c.name;
    EXPECT_EQ(ReadWholeFile(dir / "input.dat"), model) << c.name;
  }
}

// The zero device never ends a line: as input.dat, or as the console at
// the closing prompt (after complete results), the run ends with failure
// 41 within moments instead of filling the memory.
TEST(Planeframe, LineThatNeverEndsIsFailure41) {
  struct Case {
    const char* name;
    bool inputIsZero;
  } cases[] = {{"input.dat", true}, {"console", false}};
  for (const Case& c : cases) {
    ScratchDirectory dir;
    if (c.inputIsZero) {
      ASSERT_EQ(symlink("/dev/zero", (dir / "input.dat").c_str()), 0);
    } else {
      WriteWholeFile(dir / "input.dat", ReadWholeFile(Example + "input.dat"));
    }
    const auto started = std::chrono::steady_clock::now();
    const ChildRun run = RunPlaneframe(dir.path, "/dev/zero");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.name;
    EXPECT_EQ(run.standardError, "velnor: severe (41): insufficient virtual memory\n") << c.name;
    EXPECT_EQ(run.exitStatus, 41) << c.name;
    EXPECT_EQ(ReadWholeFile(dir / "output.dat"),
              c.inputIsZero ? "" : ReadWholeFile(Example + "output.dat")) << c.name;
  }
}

}  // namespace
}  // namespace planeframe
