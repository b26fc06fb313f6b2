#include "Shortcuts.h"
#include <shlobj.h>
#include "../util/text/FileEntries.h"
#include "../util/folder/FileSystem.h"
#include "../util/log/RunLog.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"
#include "ShortcutFolders.h"

static void CreateSendToShortcut(const SetupContext& context, const char* mainProgramPath, LinkSession& links,
                                 InstallObserver& observer) {
    CString unusable;
    CString folder = ReadUserRegString(kShellFoldersKey, "SendTo", "", &unusable);
    if (!unusable.IsEmpty())
        observer.FolderNameUnusable(unusable);
    if (folder.IsEmpty()) {
        RunLogLine("shortcut: Send To not made: the user's Send To folder is not known");
        return;
    }
    folder = EnsureTrailingBackslash(folder);

    // Earlier versions named the shortcut after the main program's file.
    CString oldName = OldSendToName(context.FileList);
    CString oldLink = folder + oldName;
    if (IsContainedRelativePath(oldName) && FileExists(oldLink)) {
        ::DeleteFileA(oldLink);
        ::SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA, static_cast<const char*>(oldLink), NULL);
    }
    if (IsShortcutName(context.Product))
        CreateShellLink(links, observer, mainProgramPath, folder + context.Product + ".lnk", "");
}

static void CreateDesktopShortcut(const SetupContext& context, InstallOptions& options, const char* mainProgramPath,
                                  LinkSession& links, InstallObserver& observer) {
    CString desktop;
    if (!ResolveChosenFolder(CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOP, options, desktop, observer) ||
        !IsShortcutName(context.Product))
        return;
    CString link = desktop + context.Product + ".lnk";
    if (SUCCEEDED(CreateShellLink(links, observer, mainProgramPath, link, "")))
        ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, static_cast<const char*>(link), NULL);
    CString other;
    if (!ResolveOtherFolder(CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOP, options, other))
        return;
    CString otherLink = other + context.Product + ".lnk";
    if (!FitsMaxPath(otherLink))
        return;
    ::DeleteFileA(otherLink);
    ::SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA, static_cast<const char*>(otherLink), NULL);
}

void CreateShortcuts(const SetupContext& context, InstallOptions& options, const char* mainProgramPath,
                     LinkSession& links, InstallObserver& observer) {
    if (context.FileList.IsEmpty())
        return;
    if (options.sendTo && !context.SendTo.IsEmpty())
        CreateSendToShortcut(context, mainProgramPath, links, observer);
    if (options.desktop)
        CreateDesktopShortcut(context, options, mainProgramPath, links, observer);
}
