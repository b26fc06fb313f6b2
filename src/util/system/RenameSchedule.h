#pragma once
// The system's list of renames and deletions that wait for the next start of Windows
// (PendingFileRenameOperations), which MoveFileExA with MOVEFILE_DELAY_UNTIL_REBOOT appends to.
// It is read wide and written back wide: other programs' names outside the code page stay whole.
#include <windows.h>
#include "../../framework/AfxString.h"

// One pair of the list in the code page, names as the system keeps them ("\??\C:\...", "!"
// before a target that may be replaced; an empty target deletes the source). A name the code
// page cannot spell has '?' for what it lacks, and so never equals a path of this program's.
struct ScheduledRename {
    CString source;
    CString target;
};

class RenameSchedule {
public:
    RenameSchedule();  // reads the list; none is an empty one
    ~RenameSchedule();
    RenameSchedule(const RenameSchedule&) = delete;
    RenameSchedule& operator=(const RenameSchedule&) = delete;

    int Count() const { return m_nCount; }
    const ScheduledRename& At(int index) const { return m_pPairs[index].spelled; }
    // Takes pair index out of the list when it is saved.
    void Drop(int index) { m_pPairs[index].dropped = true; }
    // Writes the pairs not dropped back as the system wrote them, when any was dropped.
    void Save() const;

private:
    struct Pair {
        const wchar_t* source;  // into m_pWide
        const wchar_t* target;
        ScheduledRename spelled;
        bool dropped;
    };
    wchar_t* m_pWide;
    Pair* m_pPairs;
    int m_nCount;
};

// ERROR_SUCCESS when this program may add to the list, else the error that refuses it.
DWORD RenameScheduleAccess();

// Waits until the list is on the disk (a hive's change is lost in a power cut until then).
void FlushRenameSchedule();

// A name of the list as a plain path.
const char* ScheduledPlainPath(const char* name);
