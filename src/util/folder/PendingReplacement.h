#pragma once
// Files that could not be replaced because they were in use (the mail client still running)
// wait beside their targets under a name of their own, and take their place at the next
// start of Windows.
#include <windows.h>
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"
#include "FolderDoor.h"

// How a copy over an existing target fails when a program holds the target open.
bool IsInUseError(DWORD error);

// The name beside target under which its replacement waits for the restart.
CString PendingReplacementPath(const char* target);

// Copies source beside target, under the name its replacement waits by. Only a complete run
// gives it to the system's list of renames, so that a restart never brings in part of a run.
// ERROR_SUCCESS, or the error of the step that failed (nothing is left behind then); the right
// to write that list is asked for first, as the run will need it.
DWORD PlaceWaitingCopy(const FolderDoor& door, const char* source, const char* target);

// The targets of one run whose replacements wait for the restart.
class PendingReplacements {
public:
    void Add(const char* target) { m_targets.AddTail(target); }
    bool IsEmpty() const { return m_targets.IsEmpty(); }
    const CList<CString>& Targets() const { return m_targets; }
    // The file that will be at target after the restart: its waiting replacement, or target.
    CString Placed(const char* target) const;

private:
    CList<CString> m_targets;
};

// Appends the targets whose replacement (<target>.~new) the system's list of renames holds.
void ReadWaitingTargets(CList<CString>& targets);

// Deletes every waiting replacement whose target lies in folder (which ends with a backslash)
// or below it, as the system's list of scheduled renames names them. Reads that list once.
void CancelReplacementsIn(const char* folder);
