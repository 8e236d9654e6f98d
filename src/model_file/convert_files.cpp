/*
 * Converts a file in whichever direction its content calls for: a model file becomes input.dat,
 * anything else is read as input.dat and becomes a model file. The paths are checked first, then
 * the whole result is formed in memory, and the target is written last, so a refusal leaves the
 * target as it was. The input.dat direction goes through the global store and changes the current
 * folder, which is why the target folder is fixed beforehand.
 */
#include "model_file/convert_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "input/read_model.h"
#include "model/model_store.h"
#include "model_file/legacy_conversion.h"
#include "model_file/model_file.h"
#include "textio/run_time_failure.h"
#include "textio/units.h"

namespace planeframe {
namespace {

namespace fs = std::filesystem;

// std::_Exit runs no destructors and need not flush streams, so the units are closed and both
// streams flushed by hand.
[[noreturn]] void End(const std::string& message, int status) {
  std::fputs(("planeframe-report: " + message + "\n").c_str(), stderr);
  std::fflush(stderr);
  CloseAllUnits();
  std::fflush(stdout);
  std::_Exit(status);
}

// A model file begins with "{"; no input.dat that planeframe reads does.
bool IsModelFileText(std::string_view text) {
  // A UTF-8 byte order mark is skipped, so that a "{" behind it still counts as the first
  // character.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

std::string CountsText(std::size_t nodes, std::size_t members) {
  return std::to_string(nodes) + (nodes == 1 ? " node, " : " nodes, ") + std::to_string(members) +
         (members == 1 ? " member" : " members");
}

// Enters the folder that holds the file (as the user named it); "" stays.
void EnterFolderOf(const fs::path& file, const std::string& shownName) {
  // A bare name such as "input.dat" has no parent path, and the current folder is already the
  // right one.
  if (file.parent_path().empty()) return;
  std::error_code error;
  fs::current_path(file.parent_path(), error);
  if (error) End("cannot write " + shownName + ": " + error.message(), ConvertFileStatus);
}

}  // namespace

void ConvertFiles(const std::string& source, const std::string& target, WriteWholeFile write) {
  StartUp();
  std::error_code error;
  const fs::path sourcePath(source);
  const fs::path targetPath(target);
  if (fs::is_directory(sourcePath, error)) End(source + " is a folder, not a file", ConvertFileStatus);
  if (!fs::exists(sourcePath, error)) End("no file " + source, ConvertFileStatus);
  // A target ending in a separator, such as "out/", has an empty file name and is refused even if
  // no such folder exists.
  if (targetPath.filename().empty() || fs::is_directory(targetPath, error)) {
    End(target + " names a folder, not a file", ConvertFileStatus);
  }
  // Compares the files themselves, not their names, so a link to the source is caught too. A
  // target that does not exist yet skips the comparison.
  if (fs::exists(targetPath, error) && fs::equivalent(sourcePath, targetPath, error)) {
    End(target + " is " + source + " itself: the converted file would replace its source",
        ConvertFileStatus);
  }
  // Made absolute before EnterFolderOf can move the run: started in /w with source a/input.dat and
  // target out/m, this gives /w/out, where resolving it later would give /w/a/out.
  const fs::path targetFolder = fs::absolute(targetPath, error).parent_path();
  const std::string shownFolder = targetPath.parent_path().string();
  const std::string targetName = targetPath.filename().string();

  std::ifstream in(sourcePath, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has failed without reaching its end, and stops here. An empty
  // file passes and is then read as input.dat.
  if (!in.good() && !in.eof()) End("cannot read " + source, ConvertFileStatus);

  std::string bytes;
  std::string what;
  if (IsModelFileText(text)) {
    FrameModel model;
    ModelFileError refusal;
    if (!ReadModelFile(text, model, refusal)) End(source + ": " + refusal.Message(), ConvertModelRefusedStatus);
    LegacyInput input = LegacyInputOf(model);
    if (!input.reasons.empty()) {
      // All reasons go into one message, one per line, so the user sees them together.
      std::string message = "cannot write input.dat: the model says what input.dat cannot:";
      for (const std::string& reason : input.reasons) message += "\n  " + reason;
      End(message, ConvertCannotSayStatus);
    }
    bytes = std::move(input.bytes);
    what = "input.dat of " + CountsText(model.nodes.size(), model.members.size());
  } else {
    // planeframe's own reading of the file, under its own name, in its own
    // folder, so that a refusal names it as planeframe would; it ends the
    // program with planeframe's message and status.
    EnterFolderOf(sourcePath, source);
    ConnectUnit(InputUnit, sourcePath.filename().string(), "UNKNOWN", "NULL");
    // The store is zero only at start-up, and a title line without a value keeps what was there,
    // so this reading counts on being the first of the run.
    ModelStore& s = Model;
    ReadModel(s, Echo::Off);
    const FrameModel model = FrameModelFromLegacy(s);
    bytes = WriteModelFile(model);
    FrameModel readBack;
    ModelFileError refusal;
    // The new text is read back before it is written, since input.dat can hold models that
    // ReadModelFile refuses.
    if (!ReadModelFile(bytes, readBack, refusal)) {
      End("cannot write a model file: " + source + " says what a model file cannot: " + refusal.Message(),
          ConvertCannotSayStatus);
    }
    what = "model file of " + CountsText(model.nodes.size(), model.members.size());
  }

  // The write below gets a bare file name, so the run has to stand in the target folder, whichever
  // branch came before.
  fs::current_path(targetFolder, error);
  if (error) End("cannot write " + target + ": " + error.message(), ConvertFileStatus);
  write(shownFolder, targetName.c_str(), bytes);
  std::printf("planeframe-report: wrote %s (%s)\n", target.c_str(), what.c_str());
  std::fflush(stdout);
  StopRun();
}

}  // namespace planeframe
