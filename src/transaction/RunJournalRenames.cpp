// A complete run's waiting files: placed now where nothing holds their targets, else listed for
// the restart.
#include "../util/folder/PendingReplacement.h"
#include "../util/system/KillPoint.h"
#include "../util/system/RenameSchedule.h"
#include "../util/system/Scoped.h"
#include "../util/text/FileNameCompare.h"
#include "../util/text/SafePath.h"
#include "RunJournal.h"

DWORD RunJournal::ScheduleRenames() {
    RenameSchedule schedule;
    DWORD result = ERROR_SUCCESS;
    for (POSITION pos = m_renames.GetHeadPosition(); pos;) {
        const Target* target = Find(m_renames.GetNext(pos));
        if (!target)
            continue;  // only a file of the plan
        CString path = m_folder + target->name;
        CString waiting = PendingReplacementPath(path);
        if (m_door.LeadsOutside(path) || ::GetFileAttributesA(waiting) == INVALID_FILE_ATTRIBUTES)
            continue;  // gone: its rename was carried out by a restart already
        bool listed = false;
        for (int i = 0; i < schedule.Count() && !listed; ++i)
            listed = SameFileName(ScheduledPlainPath(schedule.At(i).target), path) &&
                     SameFileName(ScheduledPlainPath(schedule.At(i).source), waiting);
        if (listed) {
            ++m_leftForRestart;
            continue;
        }
        // Settled after a cut, the target may be free by now (its program ended, the machine
        // restarted): the new file takes its place at once instead of at one more restart.
        if (PlaceIfFree(waiting, path) == ERROR_SUCCESS) {
            PassKillPoint();
            continue;
        }
        DWORD error = m_door.ScheduleRename(waiting, path);
        if (error != ERROR_SUCCESS) {
            result = error;
        } else {
            ++m_leftForRestart;
            PassKillPoint();
        }
    }
    FlushRenameSchedule();
    return result;
}

// Puts waiting in path's place by one rename where nothing holds path: it is opened first for
// writing and deletion without sharing, which a program that has it open refuses.
DWORD RunJournal::PlaceIfFree(const char* waiting, const char* path) const {
    DWORD error;
    {
        ScopedHandle held(m_door.Open(path, GENERIC_WRITE | DELETE, 0, error));
        if (!held.IsValid() && error != ERROR_FILE_NOT_FOUND)
            return error;
    }
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        m_door.SetAttributes(path, FILE_ATTRIBUTE_NORMAL);
    return m_door.Rename(waiting, path, true);
}
