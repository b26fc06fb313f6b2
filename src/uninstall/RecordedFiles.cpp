#include "RecordedFiles.h"
#include "../util/PathSet.h"
#include "../util/Text.h"
#include "UninstallFiles.h"

static CString TargetOf(const char* entry) {
    CString source, target;
    SplitFileEntry(entry, source, target);
    return target;
}

void RemoveRecordedFiles(const SetupContext& context, const CList<CString>& recorded) {
    // The record starts with the latest install's own entries in the settings file's order, and
    // those went already: the common case walks both lists once, and only what follows the first
    // difference is looked up among the settings' targets.
    POSITION rest = recorded.GetHeadPosition();
    for (POSITION pos = context.FileList.GetHeadPosition(); pos && rest;) {
        POSITION at = rest;
        if (TargetOf(recorded.GetNext(rest)) != TargetOf(context.FileList.GetNext(pos))) {
            rest = at;
            break;
        }
    }
    if (!rest)
        return;
    // The record holds the settings' files too: each file is tried once.
    CList<CString> listed;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;)
        listed.AddTail(TargetOf(context.FileList.GetNext(pos)));
    PathSet removed(listed);
    while (rest) {
        CString target = TargetOf(recorded.GetNext(rest));
        if (!removed.Contains(target))
            RemoveInstalledTarget(context.ExeFolder, target);
    }
}
