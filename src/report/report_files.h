// planeframe-report's two files in its folder: the replacement of
// "report.html" and "results.json" (replace_files.h) with the program's own
// messages and exit statuses, each status saying which files are there.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "report/replace_files.h"

namespace planeframe {

// The program's own refusals (a command line, a folder, a file that cannot
// be written): the files of an earlier run keep every byte.
inline constexpr int ReportRefusedStatus = 2;
// A replacement that could neither be completed nor undone: the two files
// may not belong together until the next run in the folder completes it.
inline constexpr int ReportUnsettledStatus = 5;
// A console event that came while the files were replaced: both new files
// were written, then the run was ended by it.
inline constexpr int ReportInterruptedAfterWritingStatus = 201;

// A file of the folder as the user named it: the bare name for the current
// directory (folder empty).
std::string PathInFolder(const std::string& folder, std::string_view name);

// Settles what killed runs left in the current directory, the folder
// (shown as the user named it). Returns when all is settled; otherwise ends
// the run with ReportUnsettledStatus and a message naming the file and the
// journal. A console event meanwhile ends the run with 200.
void SettleReportFolder(const std::string& folder);

// Replaces the files of the current directory together. Returns when they
// are replaced, with console events held and set to end the run with
// ReportInterruptedAfterWritingStatus: the caller ends the run (StopRun
// hands on an event held meanwhile, a refusal drops it). Otherwise ends the
// run: a refusal with ReportRefusedStatus and the file with the system's
// reason (every file as before), a console event with 200 (every file as
// before), a refusal that could not be undone with ReportUnsettledStatus.
void ReplaceReportFiles(const std::string& folder, std::span<const FileReplacement> files);

}  // namespace planeframe
