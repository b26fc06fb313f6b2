#include "RegisterUninstall.h"
#include "../util/Registry.h"
#include "../util/Text.h"

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

void RegisterUninstall(const SetupContext& context, const char* targetFolder, const char* uninstallMessage) {
    if (!uninstallMessage[0])
        return;
    ScopedRegKey parent, entry;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_ALL_ACCESS, parent))
        return;
    if (!CreateRegKey(parent, context.AppTitle, entry))
        return;
    SetRegString(entry, "DisplayName", context.Product);
    // Without files there is no program whose icon could be shown.
    if (!context.FileList.IsEmpty()) {
        CString mainProgram, unused;
        SplitFileEntry(context.FileList.GetHead(), mainProgram, unused);
        SetRegString(entry, "DisplayIcon", "\"" + CString(targetFolder) + mainProgram + "\",0");
    }
    SetRegString(entry, "Publisher", context.Vender);
    SetRegString(entry, "UninstallString", CString(targetFolder) + PathFileName(context.ExePath) + " u");
}
