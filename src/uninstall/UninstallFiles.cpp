#include "UninstallFiles.h"
#include <shlobj.h>
#include "../util/FileEntries.h"
#include "../util/FolderTree.h"
#include "../util/OwnedFolder.h"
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

// A file of the install, unless a link leads it out of the install folder: what lies there is
// not the program's. Nothing the install made is lost by leaving it, so only a debugger hears.
static void RemoveOwnedFile(const OwnedFolder& folder, const char* path) {
    if (!folder.LeadsOutside(path)) {
        RemoveApplicationFile(path);
        return;
    }
    ::OutputDebugStringA(CString("setup: left alone, reached through a link: ") + path + "\n");
}

void RemoveInstalledTarget(const OwnedFolder& folder, const char* target) {
    // The same rule as the copy: nothing outside the program's folder.
    if (!IsContainedRelativePath(target))
        return;
    CString path = folder.Path() + target;
    if (!FitsMaxPath(path))
        return;
    RemoveOwnedFile(folder, path);
    if (HasExtension(target, ".hlp"))
        RemoveOwnedFile(folder, folder.Path() + ReplaceExtension(target, ".gid"));
    else if (HasExtension(target, ".chm"))
        RemoveOwnedFile(folder, folder.Path() + ReplaceExtension(target, ".chw"));
}

void RemoveInstalledFiles(const SetupContext& context, const OwnedFolder& folder) {
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;)
        RemoveInstalledTarget(folder, EntryTarget(context.FileList.GetNext(pos)));
}

void RemoveSettingsFile(const OwnedFolder& folder, const char* settingsPath) { RemoveOwnedFile(folder, settingsPath); }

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
            DeleteFolderTree(programs + context.Product);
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
