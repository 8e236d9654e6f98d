// The files of a folder replaced as a whole and as a set: planeframe-report's
// "report.html" and "results.json" either both show the new run or both stay
// as they were, and neither is ever seen half-written. Neither a refusal of
// the file system, nor a console event, nor a kill of the process can leave
// one of each: what a killed run leaves, the next run completes or undoes.
//
// How: every new file is first written whole under a temporary name, and a
// journal names what is to be done; the journal is then marked done (one
// rename: the commit), and only after it are the new files renamed over the
// old ones and the files to go removed. Each old file keeps a second name
// until the end, so that a rename refused halfway is put back. A run that
// finds the journal of a run that was killed first completes it (when it
// was marked) or throws its temporary files away (when it was not).
//
// The names the replacement makes all begin with ".planeframe-report-",
// then a part of their own: the journal ".planeframe-report-XXXXXX.journal"
// (".commit" once marked), the new bytes "...XXXXXX.<name>.new", the second
// names "...XXXXXX.<name>.old". No other name of the folder is ever moved
// or removed, and a folder is never replaced or removed.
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

// How a replacement ended.
enum class ReplaceOutcome {
  Replaced,     // every file replaced or removed
  Kept,         // refused: every file as it was, nothing of the new ones left
  Interrupted,  // a console event came before the commit: every file as it was
  Unsettled,    // refused after the commit, and the files could not be put
                // back either: some may be new and some old; the journal
                // stays for the next run to complete
};

// The outcome, and for Kept and Unsettled what stopped it: the file (as
// named in the replacement), whether it was being removed rather than
// written, and the system's error code (errno, or GetLastError on Windows);
// for Unsettled also the journal's name.
struct ReplaceResult {
  ReplaceOutcome outcome = ReplaceOutcome::Replaced;
  std::string name;
  bool removing = false;
  int error = 0;
  std::string journal;
};

// Replaces the files of the current directory together, as above. Waits
// for the folder's lock while another process replaces files there; then
// holds console events back (platform::HoldConsoleEvents) and leaves them
// held when it returns: the caller ends the run with the outcome, or
// releases them. Journals that killed runs left are settled first.
//
// A file to be written that is a folder, or a file this process may not
// write, is refused before anything is touched. A new file takes the read,
// write and execute bits of the file it replaces; replacing anything else
// (a link, which is replaced and never followed, or nothing) it takes the
// bits of any new file of the process (on POSIX systems 0666 less the
// umask).
ReplaceResult ReplaceFiles(std::span<const FileReplacement> files);

// Settles what killed runs left in the current directory: completes each
// replacement whose journal was marked, throws away the temporary files of
// the others. Takes the folder's lock and holds console events while it
// works, and gives both back. Replaced when there was nothing to settle or
// all was settled; otherwise Unsettled, with the file that could not be
// completed and the journal.
ReplaceResult SettleReplacements();

}  // namespace planeframe
