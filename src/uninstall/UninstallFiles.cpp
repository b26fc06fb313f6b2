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

// Deletes one file of the application: one call in the common case. A read-only file (installed
// from a CD) loses that attribute and goes; a file in use goes at the next start of Windows,
// as the setup program itself does.
static void RemoveApplicationFile(const char* path) {
    if (::DeleteFileA(path))
        return;
    DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED) {
        DWORD attributes = ::GetFileAttributesA(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return;
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            ::SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
            if (::DeleteFileA(path))
                return;
            error = ::GetLastError();
        }
    }
    // A running program is refused with access denied, an open file with a sharing violation.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        ::MoveFileExA(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void RemoveInstalledTarget(const CString& folder, const char* target) {
    // The same rule as the copy: nothing outside the program's folder.
    if (!IsContainedRelativePath(target))
        return;
    CString path = folder + target;
    if (!FitsMaxPath(path))
        return;
    RemoveApplicationFile(path);
    if (HasExtension(target, ".hlp"))
        RemoveApplicationFile(folder + ReplaceExtension(target, ".gid"));
    else if (HasExtension(target, ".chm"))
        RemoveApplicationFile(folder + ReplaceExtension(target, ".chw"));
}

void RemoveInstalledFiles(const SetupContext& context) {
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;)
        RemoveInstalledTarget(context.ExeFolder, EntryTarget(context.FileList.GetNext(pos)));
}

void RemoveSettingsFile(const char* settingsPath) { RemoveApplicationFile(settingsPath); }

void RemoveSendToShortcuts(const SetupContext& context) {
    if (context.SendTo.IsEmpty() || context.FileList.IsEmpty())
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
        if (!FitsMaxPath(shortcut))
            continue;
        ::DeleteFileA(shortcut);
        ::SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA, static_cast<const char*>(shortcut), NULL);
    }
}
