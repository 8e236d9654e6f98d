// planeframe-report: reads "input.dat" of a folder with planeframe's own
// reading and analysis, silently, and writes "report.html" (the model and
// its results drawn) and "results.json" (the same figures for scripts)
// beside it. "output.dat" is never touched.
//
// A model that planeframe refuses or cannot read ends the run with
// planeframe's message and exit status, and nothing is written; an unstable
// structure (110) still gets its page, with the freedom named by the message
// marked, and a "results.json" of an earlier run is removed. The program's
// own errors (the command line, a folder without "input.dat", a file that
// cannot be written) exit with status 2. The two files are replaced whole
// and together (report/report_files.h): after any failure or interruption
// both are as they were before, or both new, and the status says which.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <span>
#include <string>
#include <string_view>

#include "model/model_store.h"
#include "model_file/convert_files.h"
#include "report/model_report.h"
#include "report/report_files.h"
#include "report/report_page.h"
#include "report/results_json.h"
#include "report/title_text.h"
#include "input/model_checks.h"
#include "planeframe_version.h"
#include "run/run_model.h"
#include "textio/platform.h"
#include "textio/run_time_failure.h"
#include "textio/units.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace planeframe {
namespace {

constexpr int UsageStatus = 2;

constexpr const char* UsageLine =
    "usage: planeframe-report [--help] [--version] [--lang ja|en] [--units tf|kN] [DIR | MODEL.json]\n";

constexpr const char* HelpText =
    "usage: planeframe-report [--help] [--version] [--lang ja|en] [--units tf|kN] [DIR | MODEL.json]\n"
    "       planeframe-report --convert SRC DST\n"
    "\n"
    "Reads DIR/input.dat (DIR: the current directory when not given) as\n"
    "planeframe does, without echoing it, analyses the frame and writes\n"
    "  DIR/report.html   the structure, its loads, the deformed shape, the\n"
    "                    bending-moment, shear and axial-force diagrams, the\n"
    "                    reactions and the result tables, in one page\n"
    "  DIR/results.json  the model and every result, for scripts\n"
    "DIR/output.dat is not touched.\n"
    "\n"
    "Given a file MODEL.json (a model file: \"format\": \"planeframe-model\"),\n"
    "reads and solves it with every load case, combination and envelope, and\n"
    "writes report.html and results.json into the model's folder.\n"
    "\n"
    "Both files are replaced whole and together: after any failure those of\n"
    "an earlier run are as they were.\n"
    "\n"
    "Exit status: 0 when both files were written; 2 for a wrong command line,\n"
    "a folder without input.dat, a model file that cannot be read or a file\n"
    "that cannot be written; 3 for a model file refused (the message names\n"
    "the place in the file); for input.dat planeframe's own status and\n"
    "message, and nothing written; 110 for an unstable structure (input.dat\n"
    "or a model): report.html then shows the structure with the unstable\n"
    "freedom marked, and results.json is not written (one of an earlier run\n"
    "is removed). Interrupted (control-C and the like): 200 with nothing\n"
    "written, 201 after both files were written. 5 when a replacement could\n"
    "be neither completed nor undone: the two files may not belong together\n"
    "until the next run in DIR completes it.\n"
    "\n"
    "  --lang ja|en   the page's language: Japanese or English (default: from\n"
    "                 LC_ALL, LC_MESSAGES or LANG, Japanese for ja*, else English;\n"
    "                 on Windows the user's language)\n"
    "  --units tf|kN  forces in tf and tf.m as in the input (default), or in kN\n"
    "                 and kN.m (1 tf = 9.80665 kN), on the page and in\n"
    "                 results.json; output.dat is never converted. For a model\n"
    "                 file: its forces, whatever their unit, in tf or kN\n"
    "                 (default: the model's own units); lengths stay as given\n"
    "  --help         show this text and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "--convert SRC DST converts an input.dat (of any name) into a model file,\n"
    "or a model file (SRC beginning with \"{\") into an input.dat, and replaces\n"
    "DST whole. Exit status: 0 when DST was written; 2 for a wrong command\n"
    "line, a SRC that cannot be read, a DST that is SRC or cannot be written;\n"
    "3 for a model file refused; 4 when DST's format cannot say what SRC says\n"
    "(every reason listed, one a line); for an input.dat that planeframe\n"
    "refuses, planeframe's own status and message. DST is then as it was.\n";

void WriteError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// The program's own failure, after the run has started: the units are
// closed as in every other ending, and the files of an earlier run are
// untouched.
[[noreturn]] void Fail(const std::string& text) {
  WriteError("planeframe-report: " + text + "\n");
  CloseAllUnits();
  std::fflush(stdout);
  std::_Exit(ReportRefusedStatus);
}

// A file of the folder as the user named it: the bare name for the
// current directory by default.
std::string InFolder(const std::string& folder, const char* name) {
  return PathInFolder(folder, name);
}

// The date and time of the run as the page shows it, local time.
std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[40];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) return {};
  return text;
}

// Reads and analyses the model of the current directory and writes the two
// files; never returns.
[[noreturn]] void RunReport(const std::string& folder, const DrawingOptions& options) {
  SettleReportFolder(folder);
  ModelStore& s = Model;
  RunModel(s, ShowModelSteps);

  ReportPageInput page;
  page.model = &s;
  page.titles[0] = DecodeStoredTitle(std::string_view(s.NodalLoadTitle, LoadTitleLength));
  page.titles[1] = DecodeStoredTitle(std::string_view(s.MemberLoadTitle, LoadTitleLength));
  page.outcome = s.Solution;
  page.options = options;
  page.inputFile = "input.dat";
  std::error_code error;
  page.folder = std::filesystem::current_path(error).string();
  page.written = NowText();
  page.version = PLANEFRAME_VERSION;

  if (s.Solution.failedPosition != 0) {
    page.unstable = UnstableMarkOf(s);
    // The page of this model, and no results: a results.json of an earlier
    // model beside it would be taken for this one's.
    const std::string html = RenderReportPage(page);
    const FileReplacement files[] = {{"report.html", &html}, {"results.json", nullptr}};
    ReplaceReportFiles(folder, files);
    CheckStability(s);
  }

  const std::string html = RenderReportPage(page);
  const std::string json = ResultsJson(s, s.Solution, page.titles[0].text, page.titles[1].text,
                                       PLANEFRAME_VERSION, options.units);
  const FileReplacement files[] = {{"report.html", &html}, {"results.json", &json}};
  ReplaceReportFiles(folder, files);
  std::printf("planeframe-report: wrote %s and %s (%d nodes, %d members)\n",
              InFolder(folder, "report.html").c_str(), InFolder(folder, "results.json").c_str(),
              s.NodeCount, s.MemberCount);
  std::fflush(stdout);
  StopRun();
}

// Statuses of a model file: refused by the reader, and a mechanism (the
// same number as planeframe's unstable structure).
constexpr int ModelRefusedStatus = 3;
constexpr int MechanismStatus = 110;

// Reads the model file that the user named as file, solves it and writes
// report.html and results.json beside it; never returns.
[[noreturn]] void RunModelReport(const std::string& file, const DrawingOptions& options,
                                 std::optional<ForceUnit> units) {
  namespace fs = std::filesystem;
  const std::string folder = fs::path(file).parent_path().string();
  std::ifstream stream(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (!stream.is_open() || stream.bad()) {
    const int error = errno;
    Fail("cannot read " + file + ": " + std::generic_category().message(error));
  }
  std::error_code entering;
  if (!folder.empty()) fs::current_path(folder, entering);
  if (entering) Fail("cannot enter " + folder + ": " + entering.message());
  SettleReportFolder(folder);
  ModelReportRequest request;
  request.text = text;
  request.modelFile = fs::path(file).filename().string();
  std::error_code error;
  request.folder = fs::current_path(error).string();
  request.written = NowText();
  request.version = PLANEFRAME_VERSION;
  request.language = options.language;
  request.units = units;
  const ModelReport report = MakeModelReport(request);
  if (report.ending == ModelReportEnding::Refused) {
    WriteError("planeframe-report: " + file + ": " + report.message + "\n");
    std::exit(ModelRefusedStatus);
  }
  const bool written = report.ending == ModelReportEnding::Written;
  // A mechanism's page, and no results: a results.json of an earlier model
  // beside it would be taken for this one's.
  const FileReplacement files[] = {{"report.html", &report.html}, {"results.json", written ? &report.json : nullptr}};
  ReplaceReportFiles(folder, files);
  if (!written) {
    WriteError("planeframe-report: " + file + ": " + report.message + "\n");
    std::exit(MechanismStatus);
  }
  const std::string line = "planeframe-report: wrote " + InFolder(folder, "report.html") + " and " +
                           InFolder(folder, "results.json") + " (" + std::to_string(report.nodes) + " nodes, " +
                           std::to_string(report.members) + " members, " + std::to_string(report.loadCases) +
                           " cases, " + std::to_string(report.combinations) + " combinations)\n";
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
  StopRun();
}

// The user's language when --lang is not given: the first of LC_ALL,
// LC_MESSAGES and LANG that is set (as POSIX orders them), or on Windows
// the user's interface language.
Language DefaultLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
#ifdef _WIN32
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE) return Language::Japanese;
#endif
  return Language::English;
}

}  // namespace
}  // namespace planeframe

int main(int argc, char** argv) {
  using planeframe::UsageStatus;
  using planeframe::WriteError;
  // --convert SRC DST: an input.dat and a model file, each into the other;
  // DST is replaced whole, as the report's files are.
  if (argc > 1 && std::string_view(argv[1]) == "--convert") {
    if (argc != 4) {
      WriteError("planeframe-report: --convert takes SRC and DST: planeframe-report --convert SRC DST\n");
      return UsageStatus;
    }
    planeframe::ConvertFiles(argv[2], argv[3], [](const std::string& folder, const char* name,
                                                  const std::string& bytes) {
      const planeframe::FileReplacement files[] = {{name, &bytes}};
      planeframe::ReplaceReportFiles(folder, files);
    });
  }
  std::string folder;  // empty: the current directory
  bool folderGiven = false;
  bool optionsEnded = false;
  bool languageGiven = false;
  std::optional<planeframe::ForceUnit> units;  // given by --units
  planeframe::DrawingOptions options;
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    if (!optionsEnded && (argument == "--lang" || argument == "--units")) {
      const std::string_view value = k + 1 < argc ? std::string_view(argv[k + 1]) : std::string_view();
      if (argument == "--lang" && (value == "ja" || value == "en")) {
        options.language = value == "ja" ? planeframe::Language::Japanese : planeframe::Language::English;
        languageGiven = true;
      } else if (argument == "--units" && (value == "tf" || value == "kN")) {
        options.units = value == "kN" ? planeframe::ForceUnit::Kilonewton : planeframe::ForceUnit::TonneForce;
        units = options.units;
      } else {
        WriteError("planeframe-report: " + std::string(argument) + " takes " +
                   (argument == "--lang" ? "ja or en" : "tf or kN") + "\n" + planeframe::UsageLine);
        return UsageStatus;
      }
      ++k;
      continue;
    }
    if (!optionsEnded && argument == "--help") {
      std::fputs(planeframe::HelpText, stdout);
      return 0;
    }
    if (!optionsEnded && argument == "--version") {
      std::puts("planeframe-report " PLANEFRAME_VERSION);
      return 0;
    }
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      WriteError("planeframe-report: unknown option '" + std::string(argument) + "'\n" +
                 planeframe::UsageLine);
      return UsageStatus;
    }
    if (folderGiven) {
      WriteError("planeframe-report: more than one folder given ('" + folder + "', '" +
                 std::string(argument) + "')\n" + planeframe::UsageLine);
      return UsageStatus;
    }
    folder = argument;
    folderGiven = true;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  // A file named in place of the folder is a model file.
  if (folderGiven && fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    if (!languageGiven) options.language = planeframe::DefaultLanguage();
    planeframe::RunModelReport(folder, options, units);
  }
  if (folderGiven && !fs::is_directory(folder, error)) {
    WriteError("planeframe-report: " + folder + " is not a folder\n");
    return UsageStatus;
  }
  // A missing input.dat is refused here, before planeframe's reading would
  // create it empty; any other that cannot be read (a folder of that name
  // among them) is refused by that reading, as planeframe refuses it.
  const fs::file_status input = fs::status(planeframe::InFolder(folder, "input.dat"), error);
  if (!fs::exists(input)) {
    WriteError("planeframe-report: no input.dat in " +
               (folderGiven ? folder : std::string("the current directory")) + "\n");
    return UsageStatus;
  }
  // Read and write in the folder itself, so that planeframe's messages name
  // "input.dat" by the very path that planeframe would show.
  if (folderGiven) {
    std::error_code entering;
    fs::current_path(folder, entering);
    if (entering) {
      WriteError("planeframe-report: cannot enter " + folder + ": " + entering.message() + "\n");
      return UsageStatus;
    }
  }
  if (!languageGiven) options.language = planeframe::DefaultLanguage();
  planeframe::StartUp();
  planeframe::RunReport(folder, options);
}
