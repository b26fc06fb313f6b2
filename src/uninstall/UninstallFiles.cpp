#include "UninstallFiles.h"
#include <shlobj.h>
#include "../util/FileEntries.h"
#include "../util/FileSystem.h"
#include "../util/Registry.h"
#include "../util/RegistryPaths.h"
#include "../util/SafePath.h"
#include "../util/ShellFolder.h"
#include "../util/Text.h"

// The path without its last '.' and what follows, then the new extension.
static CString ReplaceExtension(const char* path, const char* extension) {
    return CString(path).Left(FindLastChar(path, '.')) + extension;
}

void RemoveInstalledFiles(const SetupContext& context) {
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        CString source, target;
        SplitFileEntry(context.FileList.GetNext(pos), source, target);
        // The same rule as the copy: nothing outside the program's folder.
        if (!IsContainedRelativePath(target))
            continue;
        ::DeleteFileA(context.ExeFolder + target);
        if (HasExtension(target, ".hlp"))
            ::DeleteFileA(context.ExeFolder + ReplaceExtension(target, ".gid"));
        else if (HasExtension(target, ".chm"))
            ::DeleteFileA(context.ExeFolder + ReplaceExtension(target, ".chw"));
    }
}

void RemoveSettingsFile(const char* settingsPath) { ::DeleteFileA(settingsPath); }

void RemoveSendToShortcuts(const SetupContext& context) {
    if (context.SendTo.IsEmpty() || context.FileList.IsEmpty())
        return;
    CString oldName = OldSendToName(context.FileList);
    CString folder = ReadUserRegString(kShellFoldersKey, "SendTo", "");
    if (folder.IsEmpty())
        return;
    folder = EnsureTrailingBackslash(folder);
    if (IsContainedRelativePath(oldName))
        ::DeleteFileA(folder + oldName);
    if (IsSingleName(context.Product))
        ::DeleteFileA(folder + context.Product + ".lnk");
}

void RemoveStartMenuGroups(const SetupContext& context) {
    if (!IsSingleName(context.Product))
        return;
    const int folders[] = {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS};
    for (int csidl : folders) {
        CString programs;
        if (GetSpecialFolder(csidl, programs))
            DeleteFolderTree(::GetDesktopWindow(), programs + context.Product);
    }
}

void RemoveDesktopShortcuts(const SetupContext& context) {
    if (!IsSingleName(context.Product))
        return;
    const int folders[] = {CSIDL_DESKTOP, CSIDL_COMMON_DESKTOPDIRECTORY};
    for (int csidl : folders) {
        CString desktop;
        if (!GetSpecialFolder(csidl, desktop))
            continue;
        CString shortcut = desktop + context.Product + ".lnk";
        ::DeleteFileA(shortcut);
        ::SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA, static_cast<const char*>(shortcut), NULL);
    }
}
