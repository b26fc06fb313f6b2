#include "Uninstall.h"
#include "UninstallFiles.h"
#include "UninstallRegistry.h"

void RemoveInstallation(const SetupContext& context, const char* settingsPath) {
    RemoveUserKeys(context);
    RemoveUninstallEntry(context);
    RemoveMailClient(context);
    RemoveUrlClasses(context);
    RemoveRegisteredApplication(context);
    RemoveUnreadMail(context);
    RemoveInstalledFiles(context);
    // Everything later needs only the settings already loaded.
    RemoveSettingsFile(settingsPath);
    RemoveSendToShortcuts(context);
    RemoveStartMenuGroups(context);
    RemoveDesktopShortcuts(context);
}
