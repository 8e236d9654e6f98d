// Units: the numbered connections through which every record of the run is
// read or written. Unit 1 is "input.dat", unit 2 "output.dat", unit 5 the
// console input (standard input) and unit 6 the console output (standard
// output); units 5 and 6 connect themselves on first use.
//
// A unit that fails never returns to the caller: the failure is reported
// through RunTimeFailure, which ends the run.
#pragma once

#include <cstddef>
#include <string_view>

namespace planeframe {

inline constexpr int InputUnit = 1;
inline constexpr int ResultsUnit = 2;
inline constexpr int ConsoleInputUnit = 5;
inline constexpr int ConsoleOutputUnit = 6;

// Connects a unit to a named file with status "UNKNOWN" (open it if it
// exists, create it empty if not) and blank mode "NULL". The file is opened
// for reading and writing, or for reading only when writing is refused;
// other programs may read it but not write it while the run lasts. Failures
// 9, 10, 29, 30, 42 and 43 end the run.
void ConnectUnit(int unit, std::string_view fileName, std::string_view status,
                 std::string_view blankMode);

// Longest record that a fetch delivers, its line feed not counted: a longer
// line (or a file or a console that never ends its line, such as the zero
// device) ends the run with failure 41 once this much has been read,
// instead of taking all the memory there is.
inline constexpr std::size_t MaxRecordLength = std::size_t{16} << 20;

// Delivers the next record of the unit (the bytes before the next line feed,
// without a carriage return just before it). The view stays valid until the
// next fetch on the unit. Returns false at end of file: no further line feed,
// or a record that is the single byte 1A. A read refused by the system ends
// the run with failure 39; a record longer than MaxRecordLength, or too long
// for the memory left, with failure 41.
bool FetchRecord(int unit, std::string_view& record);

// The line number in the unit's file of the record fetched last (0 before
// the first fetch), for messages that point the user at a line.
int RecordNumber(int unit);

// Writes one record (at most 1024 bytes) followed by CR LF with a single
// write, then, after the first record on a disk file, cuts the file at the
// current position. Failures 38 and 47 end the run. On the console output
// unit a control byte of the record (C0 but tab and zero, and DEL; a title
// from "input.dat" may hold any) is written as '?', so that no text of a
// file can move the cursor, ring the bell or send a terminal a command.
void WriteRecord(int unit, std::string_view record);

// Whether two connected units are one and the same file (under two names:
// a link of one to the other).
bool UnitsShareFile(int unit, int otherUnit);

// Marks a unit as worked on by a statement (or no longer), so that a console
// interrupt that closes the units passes over it.
void BeginStatement(int unit);
void EndStatement(int unit);

// The name that failure messages show for the unit: the full path of a file,
// "CONIN$" or "CONOUT$" for the console units, and "Unknown" in quotation
// marks for a unit that is not connected.
std::string_view UnitFileName(int unit);

// The system error code last saved on the unit by a refused open, read,
// write or cut (0 when none); the saved code is cleared.
int TakeSavedError(int unit);

// Closes every connected unit that no statement is using (console handles
// stay open). Runs at most once per run; failure 28 ends the run.
void CloseAllUnits();

// Forgets every unit as at start-up, so that another run can follow in the
// same process (the in-process fuzzing harness): a file still connected is
// closed without a word, a grown read buffer is given back, record counts
// start again and the units may be closed once more.
void ResetUnits();

}  // namespace planeframe
