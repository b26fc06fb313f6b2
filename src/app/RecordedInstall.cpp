#include "RecordedInstall.h"
#include "../install/InstallRecord.h"
#include "../util/folder/FileSystem.h"
#include "../util/system/UninstallEntries.h"
#include "InstalledCopy.h"
#include "PackageNames.h"
#include "Settings.h"

bool LoadRecordedInstall(CWinApp& app, SetupContext& context) {
    CString recordPath = InstallRecordPath(context.ExePath);
    if (!FileExists(recordPath)) {
        CList<CString> entries;
        FindUninstallEntriesNaming(context.ExePath, entries);
        return !entries.IsEmpty();
    }
    // Names that are not one plain name, or another copy's, would reach keys that are not this
    // install's: they are tried on a record of their own first.
    SetupContext recorded;
    recorded.ExePath = context.ExePath;
    recorded.ExeFolder = context.ExeFolder;
    LoadSettingsFrom(app, recordPath, recorded);
    CString elsewhere;
    if (HasUsableNames(recorded) && !FindInstalledCopyElsewhere(recorded, elsewhere))
        LoadSettingsFrom(app, recordPath, context);
    return true;
}
