#include "PendingReplacement.h"
#include <string.h>
#include "../text/FileNameCompare.h"
#include "../system/RenameSchedule.h"
#include "../text/SafePath.h"
#include "../text/Text.h"

// Only files of this name are ever taken back from the system's list: other programs'
// scheduled renames are theirs.
static const char kPendingSuffix[] = ".~new";

bool IsInUseError(DWORD error) {
    // A running program is refused with access denied on some systems, with a sharing
    // violation on others; a locked range with a lock violation.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

CString PendingReplacementPath(const char* target) { return CString(target) + kPendingSuffix; }

DWORD PlaceWaitingCopy(const FolderDoor& door, const char* source, const char* target) {
    CString waiting = PendingReplacementPath(target);
    if (!FitsMaxPath(waiting) || !FitsMaxPath(source))
        return ERROR_FILENAME_EXCED_RANGE;
    DWORD error = RenameScheduleAccess();
    if (error != ERROR_SUCCESS)
        return error;
    // A replacement left waiting by an earlier run goes first; the copy makes a new file.
    error = door.Remove(waiting);
    if (error == ERROR_SUCCESS)
        error = door.CopyNew(source, waiting);
    if (error != ERROR_SUCCESS && error != kLeadsOutside)
        door.Remove(waiting);
    return error;
}

CString PendingReplacements::Placed(const char* target) const {
    for (POSITION pos = m_targets.GetHeadPosition(); pos;)
        if (SameFileName(m_targets.GetNext(pos), target))
            return PendingReplacementPath(target);
    return target;
}

void ReadWaitingTargets(CList<CString>& targets) {
    RenameSchedule schedule;
    for (int i = 0; i < schedule.Count(); ++i) {
        const ScheduledRename& rename = schedule.At(i);
        const char* target = ScheduledPlainPath(rename.target);
        if (*target && SameFileName(PendingReplacementPath(target), ScheduledPlainPath(rename.source)))
            targets.AddTail(target);
    }
}

void CancelReplacementsIn(const char* folder) {
    if (!folder[0])
        return;
    RenameSchedule schedule;
    FolderDoor door(folder);
    for (int i = 0; i < schedule.Count(); ++i) {
        const ScheduledRename& rename = schedule.At(i);
        CString waiting = ScheduledPlainPath(rename.source);
        const char* target = ScheduledPlainPath(rename.target);
        // Only this program's own waiting files: exactly <target>.~new, the target in folder,
        // and no link on the way leading out of it.
        if (*target && StartsWithFileName(target, folder) &&
            SameFileName(PendingReplacementPath(target), waiting) && FitsMaxPath(waiting) &&
            !door.LeadsOutside(waiting))
            door.Remove(waiting);
    }
}
