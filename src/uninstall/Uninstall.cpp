#include "Uninstall.h"
#include "../util/PendingReplacement.h"
#include "UninstallFiles.h"
#include "UninstallRegistry.h"

void RemoveInstallation(const SetupContext& context, const char* settingsPath) {
    RemoveUserKeys(context);
    RemoveUninstallEntry(context);
    RemoveMailClient(context);
    RemoveUrlClasses(context);
    RemoveRegisteredApplication(context);
    RemoveUnreadMail(context);
    // An update whose files were in use waits for the restart: it must not bring them back.
    CancelReplacementsIn(context.ExeFolder);
    RemoveInstalledFiles(context);
    // Everything later needs only the settings already loaded.
    RemoveSettingsFile(settingsPath);
    RemoveSendToShortcuts(context);
    RemoveStartMenuGroups(context);
    RemoveDesktopShortcuts(context);
}
