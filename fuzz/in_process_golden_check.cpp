// Runs every golden case through the in-process run, in order and then in
// reverse order, and compares its console, standard error, "output.dat",
// "input.dat" and exit status byte for byte with the case's expected files
// (the layout of tests/golden/run_case.sh). It shows that the memory files
// and the reset between runs give the fuzz target the very program that a
// fresh process runs, whatever ran before.
//
//   in_process_golden_check <folder of the golden cases>
//
// Exit status 0 when every case matches, 1 otherwise.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "run/run_in_memory.h"
#include "textio/platform_memory.h"

namespace {

namespace fs = std::filesystem;
namespace memory = planeframe::memory_platform;

constexpr std::string_view RunDirectory = "/golden/run";

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReplaceRunDirectory(std::string text) {
  for (std::size_t at; (at = text.find("@RUNDIR@")) != std::string::npos;) {
    text.replace(at, 8, RunDirectory);
  }
  return text;
}

bool Same(const std::string& name, const char* what, const std::string& expected,
          const std::string& actual) {
  if (expected == actual) return true;
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  std::printf("%s: %s differs at byte %zu (expected %zu bytes, got %zu)\n", name.c_str(), what, at,
              expected.size(), actual.size());
  return false;
}

bool RunCase(const fs::path& folder) {
  const std::string name = folder.filename().string();
  const std::optional<std::string> input = ReadFile(folder / "input.dat");
  const std::optional<std::string> prior = ReadFile(folder / "prior-output.dat");
  const std::string standardInput = ReadFile(folder / "stdin").value_or("\n");

  planeframe::MemoryRunFiles files;
  if (input) files.input = *input;
  if (prior) files.priorOutput = *prior;
  files.standardInput = standardInput;
  const std::uint32_t status = planeframe::RunInMemory(files, planeframe::PlaneframeSteps).status;

  bool same = Same(name, "console", ReadFile(folder / "expected-console").value_or(""),
                   memory::StandardOutputBytes());
  same &= Same(name, "standard error",
               ReplaceRunDirectory(ReadFile(folder / "expected-stderr").value_or("")),
               memory::StandardErrorBytes());
  const std::string* output = memory::FindFile("output.dat");
  same &= Same(name, "output.dat",
               ReadFile(folder / "expected-output.dat").value_or(prior.value_or("")),
               output == nullptr ? std::string("(none)") : *output);
  const std::string* inputAfter = memory::FindFile("input.dat");
  same &= Same(name, "input.dat", input.value_or(""),
               inputAfter == nullptr ? std::string("(none)") : *inputAfter);
  const int expectedStatus = std::stoi(ReadFile(folder / "expected-status").value_or("0"));
  if (static_cast<int>(status & 0xFFu) != expectedStatus) {
    std::printf("%s: exit status %u, expected %d\n", name.c_str(), status & 0xFFu, expectedStatus);
    same = false;
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder of the golden cases>\n", argv[0]);
    return 2;
  }
  memory::SetCurrentDirectory(RunDirectory);
  std::vector<fs::path> cases;
  for (const fs::directory_entry& entry : fs::directory_iterator(argv[1])) {
    if (entry.is_directory()) cases.push_back(entry.path());
  }
  std::sort(cases.begin(), cases.end());
  if (cases.empty()) {
    std::printf("no golden cases under %s\n", argv[1]);
    return 1;
  }
  int failed = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (const fs::path& folder : cases) failed += RunCase(folder) ? 0 : 1;
    std::reverse(cases.begin(), cases.end());
  }
  std::printf("in-process run: %zu golden cases twice, %d mismatches\n", cases.size(), failed);
  return failed == 0 ? 0 : 1;
}
