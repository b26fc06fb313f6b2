#pragma once
// Renames, second names and attributes through an open handle: what was checked on the handle
// is what moves, whatever a link swapped in under its name would lead to. The new name is taken
// relative to a folder handle the caller holds, so a folder swapped for a link after its check
// cannot redirect it either. NtSetInformationFile is there on every system of the NT family.
#include <windows.h>

// True where the system renames through a handle.
bool CanRenameThroughHandle();
// Gives the file of handle the name `name` (one part, no backslash) in the folder of folder:
// moved (link false) or a second name (link true, a hard link). replace: a file at that name is
// replaced. ERROR_SUCCESS or the system's error.
DWORD RenameThroughHandle(HANDLE file, HANDLE folder, const wchar_t* name, bool replace, bool link);
// Sets the attributes of the file of handle (opened with FILE_WRITE_ATTRIBUTES); its times stay.
DWORD SetAttributesThroughHandle(HANDLE file, DWORD attributes);
// The attributes of what handle names; INVALID_FILE_ATTRIBUTES when the system cannot tell.
DWORD AttributesOfHandle(HANDLE handle);
