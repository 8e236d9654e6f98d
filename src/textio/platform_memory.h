// The operating-system services of textio/platform.h on memory, for running
// planeframe many times in one process (the in-process fuzzing harness and
// its check against the golden cases). Built only into those programs, in
// place of platform_posix.cpp.
//
// Files live in a table of named byte strings under one made-up current
// directory; standard input is a byte string given beforehand, standard
// output and standard error are collected. Nothing is ever refused: opens,
// reads, writes, cuts and closes all succeed. The end of the process throws
// ProcessEnd, which the harness catches where it started the run. Console
// events and processor exceptions are never delivered: their handlers are
// not installed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace planeframe::memory_platform {

// Thrown by platform::EndProcess in place of ending the process.
struct ProcessEnd {
  std::uint32_t status;
};

// The directory that relative file names are resolved against (default
// "/planeframe").
void SetCurrentDirectory(std::string_view directory);

// Forgets every file and handle and empties the console and standard error,
// keeping the capacity of the byte strings for the next run.
void ResetFiles();

// Puts a file with these bytes under name (relative to the current
// directory, or a full path).
void SetFile(std::string_view name, std::string_view bytes);

// The bytes of the file under name, or nullptr when there is none.
const std::string* FindFile(std::string_view name);

// What standard input delivers; after it, end of file.
void SetStandardInput(std::string_view bytes);

// Everything written to standard output and standard error since the reset.
const std::string& StandardOutputBytes();
const std::string& StandardErrorBytes();

}  // namespace planeframe::memory_platform
