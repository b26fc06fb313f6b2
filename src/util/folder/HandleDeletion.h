#pragma once
// Deletion through an open handle (Windows Vista and later): what was checked on the handle is
// what goes, whatever a link swapped in under its name would lead to.
#include <windows.h>

// True where the system deletes through a handle (every system of the NT family).
bool CanDeleteThroughHandle();
// Opens the file at path (at most MAX_PATH characters) for its deletion, without following a
// link at its own name and never a directory; INVALID_HANDLE_VALUE with the last error set
// when it cannot be opened.
HANDLE OpenForDeletion(const char* path);
// The same for a wide path, with moreAccess asked for besides (FILE_READ_DATA to look at what
// the file holds before it goes).
HANDLE OpenForDeletion(const wchar_t* path, DWORD moreAccess);
// Marks the file of handle for deletion when its last handle closes. A read-only file loses
// that attribute through the same file first. False, with the last error set, when the system
// refuses (a running program, for one).
bool DeleteThroughHandle(HANDLE file);
