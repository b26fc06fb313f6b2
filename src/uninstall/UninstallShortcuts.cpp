// The uninstall's shortcuts: they lie in the user's own folders (Send To, the Start menu, the
// desktop), outside the install folder, and go by their names.
#include "UninstallShortcuts.h"
#include <shlobj.h>
#include "../util/folder/FolderTree.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/system/ShellFolder.h"
#include "../util/text/FileEntries.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"

void RemoveSendToShortcuts(const SetupContext& context) {
    if (!context.NamesVouched || context.SendTo.IsEmpty() || context.FileList.IsEmpty())
        return;
    CString oldName = OldSendToName(context.FileList);
    CString folder = ReadUserRegString(kShellFoldersKey, "SendTo", "");
    if (folder.IsEmpty())
        return;
    folder = EnsureTrailingBackslash(folder);
    if (IsContainedRelativePath(oldName) && FitsMaxPath(folder + oldName))
        ::DeleteFileA(folder + oldName);
    if (IsSingleName(context.Product) && FitsMaxPath(folder + context.Product + ".lnk"))
        ::DeleteFileA(folder + context.Product + ".lnk");
}

void RemoveSendToShortcutOf(const char* product) {
    CString folder = ReadUserRegString(kShellFoldersKey, "SendTo", "");
    if (folder.IsEmpty() || !IsSingleName(product))
        return;
    CString shortcut = EnsureTrailingBackslash(folder) + product + ".lnk";
    if (FitsMaxPath(shortcut))
        ::DeleteFileA(shortcut);
}

void RemoveStartMenuGroups(const SetupContext& context) {
    if (!context.NamesVouched || !IsSingleName(context.Product))
        return;
    const int folders[] = {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS};
    for (int csidl : folders) {
        CString programs;
        if (GetSpecialFolder(csidl, programs))
            DeleteFolderTree(programs + context.Product);
    }
}

void RemoveDesktopShortcuts(const SetupContext& context) {
    if (!context.NamesVouched || !IsSingleName(context.Product))
        return;
    const int folders[] = {CSIDL_DESKTOP, CSIDL_COMMON_DESKTOPDIRECTORY};
    for (int csidl : folders) {
        CString desktop;
        if (!GetSpecialFolder(csidl, desktop))
            continue;
        CString shortcut = desktop + context.Product + ".lnk";
        if (!FitsMaxPath(shortcut))
            continue;
        ::DeleteFileA(shortcut);
        ::SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA, static_cast<const char*>(shortcut), NULL);
    }
}
