#include "UninstallFiles.h"
#include <shlobj.h>
#include "../util/text/FileEntries.h"
#include "../util/folder/FolderTree.h"
#include "../util/system/KillPoint.h"
#include "../util/folder/OwnedFolder.h"
#include "../util/system/Registry.h"
#include "../util/system/RegistryPaths.h"
#include "../util/text/SafePath.h"
#include "../util/system/ShellFolder.h"
#include "../util/text/Text.h"

// The path without its last '.' and what follows, then the new extension.
static CString ReplaceExtension(const char* path, const char* extension) {
    return CString(path).Left(FindLastChar(path, '.')) + extension;
}

// A file that could not be deleted now: a read-only file (installed from a CD) loses that
// attribute and goes; a file in use goes at the next start of Windows, as the setup program
// itself does. error is why the deletion failed.
static void RemoveRefusedFile(const char* path, DWORD error) {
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

static void LeaveAlone(const char* path) {
    // Nothing the install made is lost by leaving it, so only a debugger hears.
    ::OutputDebugStringA(CString("setup: left alone, reached through a link: ") + path + "\n");
}

// A file of the install, unless a link leads it out of the install folder: what lies there is
// not the program's. It is deleted through the handle whose location was checked; where the
// system cannot do that (Windows XP), its folder is checked and it goes by its path.
static void RemoveOwnedFile(const OwnedFolder& folder, const char* path) {
    DWORD error = ERROR_SUCCESS;
    switch (folder.RemoveFile(path, error)) {
    case OwnedFolder::kRemoved:
        return;
    case OwnedFolder::kOutside:
        LeaveAlone(path);
        return;
    case OwnedFolder::kRefused:
        // In use, or refused: what happens to it at the restart goes by its path.
        if (folder.LeadsOutside(path))
            LeaveAlone(path);
        else
            RemoveRefusedFile(path, error);
        return;
    case OwnedFolder::kUnchecked:
        break;
    }
    if (folder.LeadsOutside(path))
        LeaveAlone(path);
    else if (!::DeleteFileA(path))
        RemoveRefusedFile(path, ::GetLastError());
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
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        RemoveInstalledTarget(folder, EntryTarget(context.FileList.GetNext(pos)));
        PassKillPoint();
    }
}

void RemoveSettingsFile(const OwnedFolder& folder, const char* settingsPath) { RemoveOwnedFile(folder, settingsPath); }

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
