#include "AsideCopies.h"
#include <windows.h>
#include "../util/folder/FolderDoor.h"
#include "../util/text/FileNameCompare.h"
#include "../util/system/RenameSchedule.h"
#include "../util/text/Text.h"

// A name GetTempFileNameA gives with the prefix "~DS", in folder.
static bool IsAsideCopyIn(const char* path, const char* folder) {
    CString name = PathFileName(path);
    return SameFileName(UpToLast(path, '\\'), folder) && name.GetLength() > 7 && StartsWithFileName(name, "~DS") &&
           HasExtension(name, ".tmp");
}

void ReclaimMovedAsideCopies(const char* folder) {
    RenameSchedule schedule;
    FolderDoor door(folder);
    for (int i = 0; i < schedule.Count(); ++i) {
        const ScheduledRename& rename = schedule.At(i);
        const char* path = ScheduledPlainPath(rename.source);
        // A copy that an earlier run left and no program runs any more goes now.
        if (rename.target.IsEmpty() && IsAsideCopyIn(path, folder) &&
            door.Remove(path) == ERROR_SUCCESS)
            schedule.Drop(i);
    }
    schedule.Save();
}
