// The system calls with which files of the current directory are replaced
// together (replace_files.cpp): looking at a name without following a
// link, new files written whole, second names, renames and removals, the
// listing of the folder and its lock. One implementation per operating
// system (folder_calls_posix.cpp, folder_calls_windows.cpp).
//
// Every call takes plain names of the current directory. A system error
// code is the system's own number (errno, or GetLastError on Windows).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planeframe::folder {

enum class EntryKind {
  Missing,
  File,    // a regular file
  Link,    // a symbolic link (or another reparse point), never followed
  Folder,
  Other,   // a named pipe, a device, a socket
};

// What a name of the folder is, and which file: the file system and the
// file's number there, the same for every name of one file.
struct Entry {
  EntryKind kind = EntryKind::Missing;
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  unsigned permissions = 0;  // of a File: its read, write and execute bits
};

bool SameFile(const Entry& one, const Entry& other);

// Looks at name itself (a link is not followed); a missing name is an entry
// of kind Missing. false with error when the system cannot tell.
bool Examine(const std::string& name, Entry& entry, int& error);

// Whether this process may write the file name into (its permission bits,
// a read-only file system); false with error when it may not.
bool MayWrite(const std::string& name, int& error);

// The error code with which writing a folder is refused.
int FolderError();

// Creates name, which must not exist yet, with the bytes, flushed to the
// disk and closed. Its permissions are given (a file's read, write and
// execute bits), or, with none, those of any new file of this process (on
// POSIX systems 0666 less the umask). Fills entry with the new file. On
// failure nothing of it is left.
bool WriteNewFile(const std::string& name, std::string_view bytes, const unsigned* permissions,
                  Entry& entry, int& error);

// Creates a new file named prefix + a part of its own + suffix, one that no
// other name of the folder has, with the bytes, flushed to the disk and
// closed; fills name with it. On failure nothing of it is left.
bool CreateUniqueFile(std::string_view prefix, std::string_view suffix, std::string_view bytes,
                      std::string& name, int& error);

// Gives the file or link existing a second name, secondName (which must
// not exist yet): a link of the same file where the file system has them,
// otherwise a copy of its bytes (or of the link), flushed to the disk. A
// folder, or anything but a file or a link, is refused.
bool GiveSecondName(const std::string& existing, const std::string& secondName, int& error);

// Renames from over to in one step: to names the new file, or its old one
// when the rename fails. A folder named to is never replaced.
bool Rename(const std::string& from, const std::string& to, int& error);

// Removes the name of a file or link; a missing name is no failure. A
// folder is never removed.
bool Remove(const std::string& name, int& error);

// The names of the folder that begin with prefix, in no particular order.
bool List(std::string_view prefix, std::vector<std::string>& names, int& error);

// The bytes of a small file (at most limit of them: a longer one is
// refused).
bool ReadSmallFile(const std::string& name, std::size_t limit, std::string& bytes, int& error);

// Puts the folder's own changes (new names, renames, removals) on the disk.
void FlushFolder();

// Takes the folder's lock, waiting while another process holds it, or
// gives it back. Processes that replace files of one folder take turns by
// it; a file system without such locks goes without (false).
bool LockFolder();
void UnlockFolder();

// The process's own number, and whether a process of that number still
// runs.
long ProcessNumber();
bool ProcessRuns(long number);

// For the tests' walk over the system calls of a replacement: called,
// when set, before each call to the system that the routines above make,
// with the call's name. It returns 0, or, for a call that changes the
// folder ("create", "mkostemps", "linkat", "symlink", "rename", "unlink"),
// the error with which that call is to be refused as a read-only folder
// would refuse it (POSIX systems only). Never set in the programs.
extern int (*BeforeSystemCall)(const char* call);

}  // namespace planeframe::folder
