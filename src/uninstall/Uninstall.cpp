#include "Uninstall.h"
#include "../transaction/InstallStore.h"
#include "../util/folder/FileSystem.h"
#include "../util/system/KillPoint.h"
#include "../util/system/Registry.h"
#include "../util/folder/PendingReplacement.h"
#include "EarlierNames.h"
#include "LeftoverCopies.h"
#include "RecordedFiles.h"
#include "UninstallFiles.h"
#include "UninstallRegistry.h"

void RemoveInstallation(const SetupContext& context, const char* settingsPath, const char* recordPath,
                        const CList<CString>& recorded) {
    // Without its settings file the program was found through the entries that name it.
    bool withoutSettings = !FileExists(settingsPath);
    RemoveUserKeys(context);
    RemoveMailClient(context);
    RemoveUrlClasses(context);
    RemoveRegisteredApplication(context);
    RemoveUnreadMail(context);
    // What an earlier version named, where a cut kept its upgrade from removing it.
    RemoveEarlierNames(context.ExeFolder);
    // Gone on the disk before the files that still name them go.
    FlushRegistry();
    PassKillPoint();
    // An update whose files were in use waits for the restart: it must not bring them back.
    CancelReplacementsIn(context.ExeFolder);
    PassKillPoint();
    // Files go only where they really lie inside the install folder.
    FolderDoor folder(context.ExeFolder);
    RemoveInstalledFiles(context, folder);
    RemoveRecordedFiles(context, recorded, folder);
    RemoveLeftoverCopies(context, recorded, settingsPath, recordPath, folder);
    PassKillPoint();
    RemoveSendToShortcuts(context);
    RemoveStartMenuGroups(context);
    RemoveDesktopShortcuts(context);
    PassKillPoint();
    // What finds and runs the uninstall goes last, so that a run cut off before here is finished
    // by the entry's command: the settings file, then the record (which alone still tells the
    // names and files), then the entry. Everything later needs only the settings already loaded.
    RemoveSettingsFile(folder, settingsPath);
    PassKillPoint();
    RemoveSettingsFile(folder, recordPath);
    PassKillPoint();
    RemoveUninstallEntry(context);
    if (withoutSettings)
        RemoveUninstallEntriesNaming(context.ExePath);
    // The store of what the install did outside its folder goes with its entry, on the disk
    // before the program moves aside.
    InstallStore(context.AppTitle).RemoveInstall(context.ExeFolder);
    FlushRegistry();
}
