#include "RecordedFiles.h"
#include "../util/PathSet.h"
#include "../util/Text.h"
#include "UninstallFiles.h"

void RemoveRecordedFiles(const SetupContext& context, const CList<CString>& recorded) {
    if (recorded.IsEmpty())
        return;
    CList<CString> listed;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        CString source, target;
        SplitFileEntry(context.FileList.GetNext(pos), source, target);
        listed.AddTail(target);
    }
    // The record holds the settings' files too: each file is tried once.
    PathSet removed(listed);
    for (POSITION pos = recorded.GetHeadPosition(); pos;) {
        CString source, target;
        SplitFileEntry(recorded.GetNext(pos), source, target);
        if (!removed.Contains(target))
            RemoveInstalledTarget(context.ExeFolder, target);
    }
}
