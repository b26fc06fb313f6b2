#pragma once
// The system's list of renames and deletions that wait for the next start of Windows
// (PendingFileRenameOperations), which MoveFileExA with MOVEFILE_DELAY_UNTIL_REBOOT appends to.
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

// One pair of the list, as the system keeps it: names in their system form ("\??\C:\..."),
// with "!" before a target that may be replaced; an empty target deletes the source.
struct ScheduledRename {
    CString source;
    CString target;
};

// Appends the list's pairs in order; none when there is no list.
void ReadRenameSchedule(CList<ScheduledRename>& renames);
// Replaces the list with renames (no list when it is empty).
void WriteRenameSchedule(const CList<ScheduledRename>& renames);
// A name of the list as a plain path.
const char* ScheduledPlainPath(const char* name);
