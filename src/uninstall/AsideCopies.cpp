#include "AsideCopies.h"
#include <windows.h>
#include "../util/RenameSchedule.h"
#include "../util/Text.h"

// A name GetTempFileNameA gives with the prefix "~DS", in folder.
static bool IsAsideCopyIn(const char* path, const char* folder) {
    CString name = PathFileName(path);
    return UpToLast(path, '\\').CompareNoCase(folder) == 0 && name.GetLength() > 7 &&
           name.Left(3).CompareNoCase("~DS") == 0 && HasExtension(name, ".tmp");
}

void ReclaimMovedAsideCopies(const char* folder) {
    CList<ScheduledRename> renames, kept;
    ReadRenameSchedule(renames);
    bool reclaimed = false;
    for (POSITION pos = renames.GetHeadPosition(); pos;) {
        const ScheduledRename& rename = renames.GetNext(pos);
        const char* path = ScheduledPlainPath(rename.source);
        // A copy that an earlier run left and no program runs any more goes now.
        if (rename.target.IsEmpty() && IsAsideCopyIn(path, folder) &&
            (::DeleteFileA(path) || ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)) {
            reclaimed = true;
            continue;
        }
        kept.AddTail(rename);
    }
    if (reclaimed)
        WriteRenameSchedule(kept);
}
