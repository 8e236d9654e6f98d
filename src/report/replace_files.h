// The files of a folder replaced as a whole and as a set: planeframe-report's
// "report.html" and "results.json" either both show the new run or both stay
// as they were, and neither is ever seen half-written.
#pragma once

#include <span>
#include <string>

namespace planeframe {

// One file of the current directory: its new bytes, or none to remove it (a
// folder of that name is then left alone, as it holds no earlier results).
struct FileReplacement {
  const char* name;
  const std::string* bytes;  // nullptr: remove the file
};

// What stopped the replacement: the file and the system's error code (errno,
// or GetLastError on Windows), and whether it was being removed rather than
// written. name is nullptr when every file was replaced.
struct ReplaceFailure {
  const char* name = nullptr;
  bool removing = false;
  int error = 0;
};

// Writes each file's bytes to a new temporary file beside it, flushes it to
// the disk and closes it; only when all of them are complete does it rename
// them over the files (keeping a second name of each old file until all
// renames have succeeded) and remove the files to be removed. A file to be
// written that is a folder, or that exists and may not be written, is
// refused before anything is touched. On any failure every file is left as
// it was, byte for byte, and no temporary file is left behind.
ReplaceFailure ReplaceFiles(std::span<const FileReplacement> files);

}  // namespace planeframe
