#pragma once
// The process's current directory, with the C run time's memory of one directory per drive
// (kept in the hidden "=C:" environment variables, which SetCurrentDirectory reads for "C:").
#include "../framework/AfxString.h"

// The current directory; empty if it cannot be read.
CString GetCurrentDir();
// The first two characters of the current directory, upper-cased: "C:" on a drive.
CString CurrentDriveText();
// Makes path (absolute or relative) current and remembers it for its drive; false on failure.
bool ChangeDirectory(const char* path);
// Makes drive number (1 = A) current, in its remembered directory; -1 on failure, else 0.
int ChangeDrive(int drive);
