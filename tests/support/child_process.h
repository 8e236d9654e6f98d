// Test helpers for the unit layer: a scratch directory, whole-file reads and
// writes, and a run of a piece of the program in a child process, whose
// standard error bytes and exit status are what a failure is judged by. The
// units are process-wide, so every run that ends the process gets a child
// of its own.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace planeframe::testing {

// A fresh directory under the system's temporary directory, removed again
// at the end of the test. Its path is the one getcwd reports inside it.
struct ScratchDirectory {
  std::string path;

  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "planeframe-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path = std::filesystem::canonical(made != nullptr ? made : "/nonexistent").string();
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct ChildRun {
  int exitStatus = -1;  // -1 when the child ended by a signal
  int signal = 0;
  std::string standardOutput;
  std::string standardError;
};

// Runs body in a child process, in directory (when given), with standard
// input fed from a pipe that first receives input. whileRunning, when
// given, is called with the child's id before the pipe is closed. A body
// that returns ends the child with status 99.
inline ChildRun RunInChild(const std::function<void()>& body, const std::string& directory = {},
                           const std::string& input = {},
                           const std::function<void(pid_t)>& whileRunning = {}) {
  ::signal(SIGPIPE, SIG_IGN);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int inputPipe[2];
  if (out == nullptr || err == nullptr || pipe(inputPipe) != 0) return {};
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    dup2(inputPipe[0], 0);
    close(inputPipe[0]);
    close(inputPipe[1]);
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(98);
    body();
    _exit(99);
  }
  close(inputPipe[0]);
  if (!input.empty() && write(inputPipe[1], input.data(), input.size()) < 0) {
    // The child may have ended without reading.
  }
  if (whileRunning) whileRunning(child);
  close(inputPipe[1]);
  int status = 0;
  waitpid(child, &status, 0);

  ChildRun run;
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  for (auto [file, text] : {std::pair{out, &run.standardOutput}, {err, &run.standardError}}) {
    std::rewind(file);
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, n);
    std::fclose(file);
  }
  return run;
}

}  // namespace planeframe::testing
