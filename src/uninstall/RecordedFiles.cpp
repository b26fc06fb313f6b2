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
    CList<CString> listed;
    POSITION rest = recorded.GetHeadPosition();
    bool inStep = true;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        CString target = TargetOf(context.FileList.GetNext(pos));
        if (inStep && rest) {
            POSITION at = rest;
            if (TargetOf(recorded.GetNext(rest)) != target) {
                rest = at;
                inStep = false;
            }
        }
        listed.AddTail(target);
    }
    if (!rest)
        return;
    // The record holds the settings' files too: each file is tried once.
    PathSet removed(listed);
    while (rest) {
        CString target = TargetOf(recorded.GetNext(rest));
        if (!removed.Contains(target))
            RemoveInstalledTarget(context.ExeFolder, target);
    }
}
