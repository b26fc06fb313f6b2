#include "UninstallFiles.h"
#include "../util/text/FileEntries.h"
#include "../util/system/KillPoint.h"
#include "../util/folder/FolderDoor.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"

// The path without its last '.' and what follows, then the new extension.
static CString ReplaceExtension(const char* path, const char* extension) {
    return CString(path).Left(FindLastChar(path, '.')) + extension;
}

static void LeaveAlone(const char* path) {
    // Nothing the install made is lost by leaving it, so only a debugger hears.
    ::OutputDebugStringA(CString("setup: left alone, reached through a link: ") + path + "\n");
}

// A file of the install, unless a link leads it out of the install folder: what lies there is
// not the program's. It is deleted through the door (a read-only file, installed from a CD,
// too); a file in use goes at the next start of Windows, as the setup program itself does.
static void RemoveOwnedFile(const FolderDoor& folder, const char* path) {
    DWORD error = folder.Remove(path);
    if (error == kLeadsOutside)
        LeaveAlone(path);
    // A running program is refused with access denied, an open file with a sharing violation.
    else if ((error == ERROR_ACCESS_DENIED && !(::GetFileAttributesA(path) & FILE_ATTRIBUTE_DIRECTORY)) ||
             error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        folder.ScheduleDeletion(path);
}

void RemoveInstalledTarget(const FolderDoor& folder, const char* target) {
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

void RemoveInstalledFiles(const SetupContext& context, const FolderDoor& folder) {
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        RemoveInstalledTarget(folder, EntryTarget(context.FileList.GetNext(pos)));
        PassKillPoint();
    }
}

void RemoveSettingsFile(const FolderDoor& folder, const char* settingsPath) { RemoveOwnedFile(folder, settingsPath); }
