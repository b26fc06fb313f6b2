#include "Shortcuts.h"
#include <shlobj.h>
#include "../app/FileEntries.h"
#include "../util/FileSystem.h"
#include "../util/Registry.h"
#include "../util/RegistryPaths.h"
#include "../util/SafePath.h"
#include "../util/Text.h"
#include "ShellLink.h"
#include "ShortcutFolders.h"

static void CreateSendToShortcut(SetupContext& context, const char* mainProgramPath) {
    CString folder = ReadUserRegString(kShellFoldersKey, "SendTo", "");
    if (folder.IsEmpty())
        return;
    folder = EnsureTrailingBackslash(folder);

    // Earlier versions named the shortcut after the main program's file.
    CString oldName = OldSendToName(context);
    CString oldLink = folder + oldName;
    if (IsContainedRelativePath(oldName) && FileExists(oldLink)) {
        ::DeleteFileA(oldLink);
        ::SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA, static_cast<const char*>(oldLink), NULL);
    }
    if (IsPlaceableName(context.Product))
        CreateShellLink(context, mainProgramPath, folder + context.Product + ".lnk", "");
}

static void CreateDesktopShortcut(SetupContext& context, InstallOptions& options, const char* mainProgramPath) {
    CString desktop;
    if (!ResolveChosenFolder(CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOP, options, desktop))
        return;
    if (IsPlaceableName(context.Product)) {
        CString link = desktop + context.Product + ".lnk";
        if (SUCCEEDED(CreateShellLink(context, mainProgramPath, link, "")))
            ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, static_cast<const char*>(link), NULL);
    }
    CString other;
    if (!IsRemovableName(context.Product) ||
        !ResolveOtherFolder(CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOP, options, other))
        return;
    CString otherLink = other + context.Product + ".lnk";
    if (!FitsMaxPath(otherLink))
        return;
    ::DeleteFileA(otherLink);
    ::SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA, static_cast<const char*>(otherLink), NULL);
}

void CreateShortcuts(SetupContext& context, InstallOptions& options, const char* mainProgramPath) {
    if (context.FileList.IsEmpty())
        return;
    if (options.sendTo && !context.SendTo.IsEmpty())
        CreateSendToShortcut(context, mainProgramPath);
    if (options.desktop)
        CreateDesktopShortcut(context, options, mainProgramPath);
}
