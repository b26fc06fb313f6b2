#pragma once
// The run's log for administrators: one UTF-8 file per run in the account's temporary folder,
// "Setup <product> <yyyy-mm-dd> #<n>.log", a time-stamped line per step. The temporary folder
// of the system account is one where any user may create files, so the log is always created
// new, never through a link and never over a file. Only the clean-up looks into old logs, at
// their first bytes, to know the program's own (LogCleanUp.h). A log that cannot be written is
// simply not there: nothing else of the run depends on it.
#include <windows.h>

// The most logs of one product kept, by their last-write times; older ones of that product go
// when a run opens its own.
const int kRunLogsKept = 10;

// The run's first line: the program's version after fixed words. The clean-up knows the
// program's own logs by how they begin, so this line comes before any other.
void RunLogProgramStart(const char* version);
// One line: ANSI text (the code page's) after the time stamp. Lines written before the file is
// opened wait in memory.
void RunLogLine(const char* text);
// One line: label, then text given wide (paths and command lines whole, whatever the code page).
void RunLogWide(const char* label, const wchar_t* text);
// One line: label, then path in its full form (a short name the program works with is given
// long, so a name outside the code page appears whole).
void RunLogPath(const char* label, const char* path);
// One line for a failure: what failed, on which path or key, the error number and the
// system's own text for it.
void RunLogFailure(const char* what, const char* path, DWORD error);

// Opens the log of product (a name of the settings file; file-name characters it may not hold
// become "_") in the temporary folder, writes the lines waiting, and removes the product's
// logs beyond the newest kRunLogsKept that this program wrote. Only the first call opens.
void OpenRunLog(const char* product);
// The log's path, opening it under fallbackProduct if no product was named yet; empty when it
// could not be made.
const wchar_t* RunLogFilePath(const char* fallbackProduct);
