#include "RecordedFiles.h"
#include "../util/text/PathSet.h"
#include "../util/text/Text.h"
#include "UninstallFiles.h"
#include <string.h>

void RemoveRecordedFiles(const SetupContext& context, const CList<CString>& recorded, const FolderDoor& folder) {
    // The record starts with the latest install's own entries in the settings file's order, and
    // those went already: the common case walks both lists once, and only what follows the first
    // difference is looked up among the settings' targets.
    POSITION rest = recorded.GetHeadPosition();
    for (POSITION pos = context.FileList.GetHeadPosition(); pos && rest;) {
        POSITION at = rest;
        if (strcmp(EntryTarget(recorded.GetNext(rest)), EntryTarget(context.FileList.GetNext(pos))) != 0) {
            rest = at;
            break;
        }
    }
    if (!rest)
        return;
    // The record holds the settings' files too: each file is tried once.
    CList<CString> listed;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;)
        listed.AddTail(EntryTarget(context.FileList.GetNext(pos)));
    PathSet removed(listed);
    while (rest) {
        const char* target = EntryTarget(recorded.GetNext(rest));
        if (!removed.Contains(target))
            RemoveInstalledTarget(folder, target);
    }
}
