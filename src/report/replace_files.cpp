// Replacing files together: see replace_files.h for the protocol. The
// system calls are report/folder_calls.h; this file decides their order.
//
// A journal is a small text file:
//
//   planeframe-report replacement
//   process 4711
//   write report.html
//   remove results.json 2049 1835021
//   end
//
// one line per file in the order of the replacement, a file to be removed
// with the file system and number of the very file (so that a file put
// there after a kill is never taken for it). It is written whole before
// any other name is made, and its rename to ".commit" is the one step after
// which the replacement is completed rather than undone.
#include "report/replace_files.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "report/folder_calls.h"
#include "textio/platform.h"

namespace planeframe {
namespace {

constexpr std::string_view NamePrefix = ".planeframe-report-";
constexpr std::string_view PreparedSuffix = ".journal";
constexpr std::string_view CommittedSuffix = ".commit";
constexpr std::string_view FirstLine = "planeframe-report replacement\n";
constexpr std::string_view LastLine = "end\n";
constexpr std::size_t JournalLimit = 4096;
// The part of its own that a journal's name has: up to this many letters
// and digits.
constexpr std::size_t UniquePartLimit = 32;

// One file of a replacement.
struct Step {
  std::string name;
  bool removing = false;
  folder::Entry old;                   // what name was when the replacement began
  const std::string* bytes = nullptr;  // the new bytes (only while the run that has them lasts)
  bool madeNew = false;                // this run made the temporary file, the second name
  bool madeSecondName = false;
};

struct Journal {
  std::string base;  // ".planeframe-report-XXXXXX"
  bool committed = false;
  long process = 0;
  std::vector<Step> steps;
  bool complete = false;  // the journal's last line was read

  std::string Name() const {
    return base + std::string(committed ? CommittedSuffix : PreparedSuffix);
  }
  std::string NewName(const Step& step) const { return base + "." + step.name + ".new"; }
  std::string SecondName(const Step& step) const { return base + "." + step.name + ".old"; }
};

ReplaceResult Stopped(ReplaceOutcome outcome, const Step& step, int error,
                      const Journal* journal = nullptr) {
  ReplaceResult result;
  result.outcome = outcome;
  result.name = step.name;
  result.removing = step.removing;
  result.error = error;
  if (journal != nullptr) result.journal = journal->Name();
  return result;
}

ReplaceResult Interrupted() {
  ReplaceResult result;
  result.outcome = ReplaceOutcome::Interrupted;
  return result;
}

// A name of the folder that a journal may name: a plain name, never one of
// the replacement's own.
bool PlainName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.starts_with(NamePrefix)) return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::string JournalText(const std::vector<Step>& steps) {
  std::string text(FirstLine);
  text += "process " + std::to_string(folder::ProcessNumber()) + "\n";
  for (const Step& step : steps) {
    if (step.removing) {
      text += "remove " + step.name + " " + std::to_string(step.old.device) + " " +
              std::to_string(step.old.number) + "\n";
    } else {
      text += "write " + step.name + "\n";
    }
  }
  text += LastLine;
  return text;
}

bool ReadNumber(std::string_view& text, std::uint64_t& value) {
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc{}) return false;
  text.remove_prefix(static_cast<std::size_t>(read.ptr - text.data()));
  return true;
}

// Reads the journal's lines into journal; false when the text is not a
// journal of this program, or the beginning of one (a run killed while it
// wrote it).
bool ParseJournal(std::string_view text, Journal& journal) {
  if (text.size() < FirstLine.size()) return FirstLine.starts_with(text);
  if (!text.starts_with(FirstLine)) return false;
  text.remove_prefix(FirstLine.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return true;  // cut short: not complete
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line == "end") {
      journal.complete = text.empty();
      return text.empty();
    }
    if (line.starts_with("process ")) {
      line.remove_prefix(8);
      std::uint64_t number = 0;
      if (!ReadNumber(line, number) || !line.empty()) return false;
      journal.process = static_cast<long>(number);
    } else if (line.starts_with("write ")) {
      Step& step = journal.steps.emplace_back();
      step.name = line.substr(6);
      if (!PlainName(step.name)) return false;
    } else if (line.starts_with("remove ")) {
      line.remove_prefix(7);
      const std::size_t blank = line.find(' ');
      if (blank == std::string_view::npos) return false;
      Step& step = journal.steps.emplace_back();
      step.removing = true;
      step.name = line.substr(0, blank);
      line.remove_prefix(blank + 1);
      step.old.kind = folder::EntryKind::File;
      if (!PlainName(step.name) || !ReadNumber(line, step.old.device) || !line.starts_with(' ')) {
        return false;
      }
      line.remove_prefix(1);
      if (!ReadNumber(line, step.old.number) || !line.empty()) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Whether name is a journal's name; fills its base and state.
bool JournalName(std::string_view name, std::string& base, bool& committed) {
  std::string_view suffix;
  if (name.ends_with(PreparedSuffix)) suffix = PreparedSuffix;
  if (name.ends_with(CommittedSuffix)) suffix = CommittedSuffix;
  if (suffix.empty() || !name.starts_with(NamePrefix)) return false;
  const std::string_view unique =
      name.substr(NamePrefix.size(), name.size() - NamePrefix.size() - suffix.size());
  if (unique.empty() || unique.size() > UniquePartLimit) return false;
  for (const char c : unique) {
    const bool letterOrDigit =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letterOrDigit) return false;
  }
  base = std::string(name.substr(0, name.size() - suffix.size()));
  committed = suffix == CommittedSuffix;
  return true;
}

// Throws away a replacement that was not committed: its temporary files,
// its second names and its journal. In the run that began it only what it
// made; in a later run every name the journal stands for (all are its own).
void Abandon(const Journal& journal, bool laterRun) {
  int ignored = 0;
  for (const Step& step : journal.steps) {
    if (laterRun || step.madeNew) folder::Remove(journal.NewName(step), ignored);
    if (laterRun || step.madeSecondName) folder::Remove(journal.SecondName(step), ignored);
  }
  folder::Remove(journal.Name(), ignored);
}

// Renames each new file over its name and removes each file to go, in
// order. A step already done (by a run that was killed) is passed over: its
// temporary file is gone, or the file to go is no longer there. Returns the
// index of the step that was refused, with its error, or steps.size().
std::size_t CompleteSteps(const Journal& journal, int& error) {
  for (std::size_t i = 0; i < journal.steps.size(); ++i) {
    const Step& step = journal.steps[i];
    if (step.removing) {
      folder::Entry now;
      if (!folder::Examine(step.name, now, error)) return i;
      if (folder::SameFile(now, step.old) && !folder::Remove(step.name, error)) return i;
    } else {
      folder::Entry fresh;
      if (!folder::Examine(journal.NewName(step), fresh, error)) return i;
      if (fresh.kind != folder::EntryKind::Missing &&
          !folder::Rename(journal.NewName(step), step.name, error)) {
        return i;
      }
    }
  }
  return journal.steps.size();
}

// Undoes the first done steps of the run's own replacement, the last first:
// a new file goes back to its temporary name and the old one (its second
// name) back to its own. false when the system refuses one of them.
bool UndoSteps(const Journal& journal, std::size_t done) {
  int ignored = 0;
  for (std::size_t i = done; i-- > 0;) {
    const Step& step = journal.steps[i];
    if (step.removing) {
      // Only a file that the step removed comes back; one that another
      // program put there since stays.
      folder::Entry now;
      if (!folder::Examine(step.name, now, ignored)) return false;
      if (now.kind != folder::EntryKind::Missing) continue;
    } else if (!folder::Rename(step.name, journal.NewName(step), ignored)) {
      return false;
    }
    if (step.madeSecondName && !folder::Rename(journal.SecondName(step), step.name, ignored)) {
      return false;
    }
  }
  return true;
}

// The end of a completed replacement: the second names and the journal go.
void DropSecondNames(const Journal& journal) {
  int ignored = 0;
  for (const Step& step : journal.steps) folder::Remove(journal.SecondName(step), ignored);
  folder::Remove(journal.Name(), ignored);
  folder::FlushFolder();
}

// Settles every journal of the folder that another run left: with the
// folder's lock every one is a dead run's; without it, those of runs that
// still go on are left to them.
ReplaceResult SettleJournals(bool locked) {
  std::vector<std::string> names;
  int error = 0;
  if (!folder::List(NamePrefix, names, error)) return {};
  for (const std::string& name : names) {
    Journal journal;
    folder::Entry entry;
    std::string text;
    if (!JournalName(name, journal.base, journal.committed) ||
        !folder::Examine(name, entry, error) || entry.kind != folder::EntryKind::File ||
        !folder::ReadSmallFile(name, JournalLimit, text, error) || !ParseJournal(text, journal)) {
      continue;
    }
    if (!locked && journal.process != folder::ProcessNumber() &&
        folder::ProcessRuns(journal.process)) {
      continue;
    }
    if (!journal.committed) {
      Abandon(journal, true);
      continue;
    }
    // A committed journal is always complete: it was written whole first.
    if (!journal.complete) continue;
    const std::size_t refused = CompleteSteps(journal, error);
    if (refused < journal.steps.size()) {
      return Stopped(ReplaceOutcome::Unsettled, journal.steps[refused], error, &journal);
    }
    DropSecondNames(journal);
  }
  return {};
}

}  // namespace

ReplaceResult ReplaceFiles(std::span<const FileReplacement> files) {
  const bool locked = folder::LockFolder();
  platform::HoldConsoleEvents();
  struct Unlock {
    ~Unlock() { folder::UnlockFolder(); }
  } unlock;

  const ReplaceResult earlier = SettleJournals(locked);
  if (earlier.outcome != ReplaceOutcome::Replaced) return earlier;
  if (platform::ConsoleEventWaiting()) return Interrupted();

  // What each name is now; nothing is touched before all of them pass.
  Journal journal;
  for (const FileReplacement& file : files) {
    Step step;
    step.name = file.name;
    step.removing = file.bytes == nullptr;
    step.bytes = file.bytes;
    int error = 0;
    if (!folder::Examine(step.name, step.old, error)) {
      return Stopped(ReplaceOutcome::Kept, step, error);
    }
    const folder::EntryKind kind = step.old.kind;
    if (step.removing) {
      // Nothing to remove, or a folder, which holds no results.
      if (kind == folder::EntryKind::Missing || kind == folder::EntryKind::Folder) continue;
    } else if (kind == folder::EntryKind::Folder) {
      return Stopped(ReplaceOutcome::Kept, step, folder::FolderError());
    } else if (kind == folder::EntryKind::File && !folder::MayWrite(step.name, error)) {
      return Stopped(ReplaceOutcome::Kept, step, error);
    }
    journal.steps.push_back(step);
  }
  if (journal.steps.empty()) return {};

  std::string journalName;
  int error = 0;
  if (!folder::CreateUniqueFile(NamePrefix, PreparedSuffix, JournalText(journal.steps),
                                journalName, error)) {
    return Stopped(ReplaceOutcome::Kept, journal.steps.front(), error);
  }
  journal.base = journalName.substr(0, journalName.size() - PreparedSuffix.size());

  // The new files, whole and on the disk, under their temporary names.
  for (Step& step : journal.steps) {
    if (step.removing) continue;
    const unsigned* permissions =
        step.old.kind == folder::EntryKind::File ? &step.old.permissions : nullptr;
    folder::Entry made;
    if (!folder::WriteNewFile(journal.NewName(step), *step.bytes, permissions, made, error)) {
      Abandon(journal, false);
      return Stopped(ReplaceOutcome::Kept, step, error);
    }
    step.madeNew = true;
    if (platform::ConsoleEventWaiting()) {
      Abandon(journal, false);
      return Interrupted();
    }
  }
  // A second name for each old file, so that it can be put back.
  for (Step& step : journal.steps) {
    if (step.old.kind == folder::EntryKind::Missing) continue;
    if (!folder::GiveSecondName(step.name, journal.SecondName(step), error)) {
      Abandon(journal, false);
      return Stopped(ReplaceOutcome::Kept, step, error);
    }
    step.madeSecondName = true;
  }
  folder::FlushFolder();
  if (platform::ConsoleEventWaiting()) {
    Abandon(journal, false);
    return Interrupted();
  }

  // The commit: from here on the replacement is completed, by this run or
  // by the next.
  const std::string prepared = journal.Name();
  journal.committed = true;
  if (!folder::Rename(prepared, journal.Name(), error)) {
    journal.committed = false;
    Abandon(journal, false);
    return Stopped(ReplaceOutcome::Kept, journal.steps.front(), error);
  }
  folder::FlushFolder();

  const std::size_t refused = CompleteSteps(journal, error);
  if (refused < journal.steps.size()) {
    // Put back what was done, then take the commit back.
    const Step& step = journal.steps[refused];
    int ignored = 0;
    if (!UndoSteps(journal, refused) || !folder::Rename(journal.Name(), prepared, ignored)) {
      return Stopped(ReplaceOutcome::Unsettled, step, error, &journal);
    }
    journal.committed = false;
    Abandon(journal, false);
    folder::FlushFolder();
    return Stopped(ReplaceOutcome::Kept, step, error);
  }
  DropSecondNames(journal);
  return {};
}

ReplaceResult SettleReplacements() {
  const bool locked = folder::LockFolder();
  platform::HoldConsoleEvents();
  const ReplaceResult result = SettleJournals(locked);
  folder::UnlockFolder();
  platform::ReleaseConsoleEvents();
  return result;
}

}  // namespace planeframe
