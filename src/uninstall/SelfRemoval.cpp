#include "SelfRemoval.h"
#include <windows.h>
#include "../util/folder/FolderDoor.h"
#include "../util/system/KillPoint.h"
#include "../util/system/RenameSchedule.h"
#include "../util/text/SystemPath.h"
#include "../util/text/Text.h"
#include "RemovalBatch.h"

const char kRemovalBatchPath[] = "\\DelUS.bat";

// The batch that ArrangeSelfRemoval wrote, to be started as the process ends.
static bool s_batchWritten = false;

// Moves the program at programPath aside and schedules that name's deletion (NT family), or
// writes the batch that does it once the program has ended (true: the batch is to be started).
static bool PrepareProgramRemoval(const char* programPath);

void ArrangeSelfRemoval() {
    CString path;
    if (OwnProgramPath(path))
        s_batchWritten = PrepareProgramRemoval(path);
}

void StartSelfRemoval() {
    if (s_batchWritten)
        RunRemovalBatch(kRemovalBatchPath);
    s_batchWritten = false;
}

CString ReserveAsideName(const char* programPath) {
    char aside[MAX_PATH] = "";
    if (!::GetTempFileNameA(CString(programPath).Left(FindLastChar(programPath, '\\')), "~DS", 0, aside))
        return CString();
    return aside;
}

void ScheduleProgramRemoval(const char* programPath) {
    if (PrepareProgramRemoval(programPath))
        RunRemovalBatch(kRemovalBatchPath);
}

static bool PrepareProgramRemoval(const char* programPath) {
    // Gone already: a run that this start took back had placed it, and it went aside then,
    // to be deleted at the restart. A deletion of its name now would take the next install's.
    if (::GetFileAttributesA(programPath) == INVALID_FILE_ATTRIBUTES)
        return false;
    // A running program may be renamed on the NT family, not elsewhere: there the batch does it.
    // Its folder may be writable by users: the move goes through the door.
    OSVERSIONINFOA version;
    ::ZeroMemory(&version, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    bool nt = ::GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    FolderDoor door(UpToLast(programPath, '\\'));
    CString aside = ReserveAsideName(programPath);
    if (nt) {
        // The reserved name goes at the restart before the program moves onto it, and the list
        // is on the disk first: a cut at any instant leaves the program alone under its own name
        // or a name that the restart deletes, never a stray one.
        if (!aside.IsEmpty() && door.ScheduleDeletion(aside) != ERROR_SUCCESS) {
            door.Remove(aside);
            aside.Empty();
        }
        FlushRenameSchedule();
        PassKillPoint();
        if (aside.IsEmpty() || door.Rename(programPath, aside, true) != ERROR_SUCCESS) {
            if (!aside.IsEmpty())
                door.Remove(aside);
            door.ScheduleDeletion(programPath);
            FlushRenameSchedule();
        }
        return false;
    }
    bool movedAside = !aside.IsEmpty() && door.Rename(programPath, aside, true) == ERROR_SUCCESS;
    if (!movedAside && !aside.IsEmpty())
        door.Remove(aside);  // the batch renames into the free name
    return WriteRemovalBatch(programPath, aside.IsEmpty() ? programPath : static_cast<const char*>(aside),
                             kRemovalBatchPath);
}

void LaunchRemovalBatch(const char* programPath, const char* asidePath) {
    if (WriteRemovalBatch(programPath, asidePath, kRemovalBatchPath))
        RunRemovalBatch(kRemovalBatchPath);
}
