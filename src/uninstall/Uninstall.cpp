#include "Uninstall.h"
#include "../util/FileSystem.h"
#include "../util/PendingReplacement.h"
#include "LeftoverCopies.h"
#include "RecordedFiles.h"
#include "UninstallFiles.h"
#include "UninstallRegistry.h"

void RemoveInstallation(const SetupContext& context, const char* settingsPath, const char* recordPath,
                        const CList<CString>& recorded) {
    // Without its settings file the program was found through the entries that name it.
    bool withoutSettings = !FileExists(settingsPath);
    RemoveUserKeys(context);
    RemoveUninstallEntry(context);
    if (withoutSettings)
        RemoveUninstallEntriesNaming(context.ExePath);
    RemoveMailClient(context);
    RemoveUrlClasses(context);
    RemoveRegisteredApplication(context);
    RemoveUnreadMail(context);
    // An update whose files were in use waits for the restart: it must not bring them back.
    CancelReplacementsIn(context.ExeFolder);
    // Files go only where they really lie inside the install folder.
    OwnedFolder folder(context.ExeFolder);
    RemoveInstalledFiles(context, folder);
    RemoveRecordedFiles(context, recorded, folder);
    RemoveLeftoverCopies(context, recorded, settingsPath, recordPath, folder);
    // Everything later needs only the settings already loaded.
    RemoveSettingsFile(folder, settingsPath);
    RemoveSettingsFile(folder, recordPath);
    RemoveSendToShortcuts(context);
    RemoveStartMenuGroups(context);
    RemoveDesktopShortcuts(context);
}
