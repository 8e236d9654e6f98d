/*
 * Runs the file replacement and turns an outcome that stops it into a message on stderr and an
 * exit status, so that a caller gets control back only on success. The replacement itself works on
 * the current directory; the folder given here serves only the text of the messages.
 */
#include "report/report_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "textio/platform.h"
#include "textio/run_time_failure.h"
#include "textio/units.h"

namespace planeframe {
namespace {

// The program's own failure after the run has started: the units are
// closed as in every other ending.
[[noreturn]] void End(const std::string& text, int status) {
  const std::string line = "planeframe-report: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  CloseAllUnits();
  std::fflush(stdout);
  // _Exit runs no destructors or atexit handlers and need not flush the streams, hence the flushes
  // by hand.
  std::_Exit(status);
}

std::string Reason(int error) {
  char reason[512];
  // Line ends at the tail of the system's text are cut, because EndUnsettled goes on with its
  // sentence right after the reason.
  std::size_t length = platform::SystemErrorText(error, reason, sizeof reason);
  while (length > 0 && (reason[length - 1] == '\n' || reason[length - 1] == '\r')) --length;
  return std::string(reason, length);
}

// "cannot write DIR/report.html: reason" (or remove).
std::string Refusal(const std::string& folder, const ReplaceResult& result) {
  return std::string(result.removing ? "cannot remove " : "cannot write ") +
         PathInFolder(folder, result.name) + ": " + Reason(result.error);
}

[[noreturn]] void EndUnsettled(const std::string& folder, const ReplaceResult& result) {
  End(Refusal(folder, result) + "; the replacement " + PathInFolder(folder, result.journal) +
          " could be neither completed nor undone, so report.html and results.json may not"
          " belong together until the next run in " +
          (folder.empty() ? std::string("this folder") : folder) + " completes it",
      ReportUnsettledStatus);
}

}  // namespace

std::string PathInFolder(const std::string& folder, std::string_view name) {
  return folder.empty() ? std::string(name) : (std::filesystem::path(folder) / name).string();
}

void SettleReportFolder(const std::string& folder) {
  const ReplaceResult result = SettleReplacements();
  if (result.outcome == ReplaceOutcome::Unsettled) EndUnsettled(folder, result);
}

void ReplaceReportFiles(const std::string& folder, std::span<const FileReplacement> files) {
  const ReplaceResult result = ReplaceFiles(files);
  switch (result.outcome) {
    case ReplaceOutcome::Replaced:
      // Set only once the replacement has succeeded: the status tells that both new files are in
      // place, which is not so in the other outcomes.
      SetConsoleEventStatus(ReportInterruptedAfterWritingStatus);
      return;
    case ReplaceOutcome::Interrupted:
      // The event's own ending, with the files as they were.
      platform::ReleaseConsoleEvents();
      End("interrupted", ConsoleInterrupt);  // not reached: the event ends the run
    case ReplaceOutcome::Kept:
      End(Refusal(folder, result), ReportRefusedStatus);
    case ReplaceOutcome::Unsettled:
      EndUnsettled(folder, result);
  }
  // Reached only when outcome holds none of the enumerators, as each case above returns or ends
  // the run.
  End("unknown outcome", ReportRefusedStatus);
}

}  // namespace planeframe
