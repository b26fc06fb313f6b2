#include "FolderTree.h"
#include <windows.h>
#include <winternl.h>
#include "SafePath.h"
#include "Scoped.h"
#include "WidePath.h"

// Opens an entry of a folder itself, not what a link leads to (where the system can tell).
static HANDLE OpenEntry(const wchar_t* path, DWORD access) {
    return ::CreateFileW(path, access | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
}

// Marks what handle names for deletion when it is closed: the entry that was opened and checked,
// whatever happens to its name meanwhile. (SetFileInformationByHandle is new in Windows Vista;
// this call is there on every system of the NT family.)
static bool DeleteOnClose(HANDLE handle) {
    typedef LONG(NTAPI * SetInformationFile)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
    static SetInformationFile setInformation = reinterpret_cast<SetInformationFile>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtSetInformationFile")));
    const int kFileDispositionInformation = 13;
    if (!setInformation)
        return false;
    IO_STATUS_BLOCK status;
    BOOLEAN deleteFile = TRUE;
    return setInformation(handle, &status, &deleteFile, sizeof(deleteFile), kFileDispositionInformation) >= 0;
}

static bool IsReparsePoint(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// An entry the walk found as folder\name, opened, lies elsewhere: a link the system does not
// mark (Wine's links to files) leads there. Where the system cannot tell final paths, the
// attributes alone decide.
static bool LeadsElsewhere(HANDLE handle, const WidePath& folderFinal, const wchar_t* name) {
    WidePath final, expected;
    if (folderFinal.Length() == 0 || !FinalPathOf(handle, final))
        return false;
    expected.Set(folderFinal, folderFinal.Length());
    return !expected.Append(name) || !final.SameAs(expected);
}

// Removes a link, never what it leads to. Windows opens the link itself and deletes it; Wine
// opens what its Unix links lead to, and its RemoveDirectoryW would delete that folder when
// empty: such a link stays.
static bool RemoveLink(const wchar_t* path) {
    ScopedHandle link(OpenEntry(path, DELETE));
    return link.IsValid() && IsReparsePoint(link) && DeleteOnClose(link);
}

static bool RemoveFile(const wchar_t* path, DWORD attributes, const WidePath& folderFinal, const wchar_t* name) {
    ScopedHandle file(OpenEntry(path, DELETE));
    if (!file.IsValid() || LeadsElsewhere(file, folderFinal, name))
        return false;
    if (IsReparsePoint(file))
        return DeleteOnClose(file);
    // As the shell's deletion: a read-only file goes too. No one can rename it while it is open.
    if ((attributes & FILE_ATTRIBUTE_READONLY) && !::SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY))
        return false;
    return DeleteOnClose(file);
}

static bool RemoveOpenedFolder(WidePath& path, HANDLE folder, const WidePath& final);

static bool RemoveSubfolder(WidePath& path, DWORD attributes, const WidePath& folderFinal, const wchar_t* name) {
    // Opened without sharing deletion: while the walk is inside, no one can swap the folder for
    // a link.
    ScopedHandle folder(OpenEntry(path, DELETE));
    if (!folder.IsValid() || LeadsElsewhere(folder, folderFinal, name))
        return false;
    if (IsReparsePoint(folder))
        return DeleteOnClose(folder);
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    WidePath final;
    if (folderFinal.Length() > 0 && !FinalPathOf(folder, final))
        return false;
    return RemoveOpenedFolder(path, folder, final);
}

static bool IsDotName(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Empties the folder at path, which folder holds open, then marks it for deletion.
static bool RemoveOpenedFolder(WidePath& path, HANDLE folder, const WidePath& final) {
    int length = path.Length();
    bool removed = true;
    if (!path.Append(L"*"))
        return false;
    WIN32_FIND_DATAW data;
    ScopedFindHandle find(::FindFirstFileW(path, &data));
    path.Truncate(length);
    if (!find.IsValid())
        return false;
    do {
        if (IsDotName(data.cFileName))
            continue;
        if (!path.Append(data.cFileName)) {
            removed = false;
            continue;
        }
        DWORD attributes = data.dwFileAttributes;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            removed = RemoveLink(path) && removed;
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            removed = RemoveSubfolder(path, attributes, final, data.cFileName) && removed;
        else
            removed = RemoveFile(path, attributes, final, data.cFileName) && removed;
        path.Truncate(length);
    } while (::FindNextFileW(find, &data));
    return removed && DeleteOnClose(folder);
}

bool DeleteFolderTree(const char* path) {
    WidePath folder;
    if (!FitsMaxPath(path) || !folder.SetFull(path))
        return false;
    DWORD attributes = ::GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return RemoveLink(folder);
    bool removed = false;
    {
        ScopedHandle opened(OpenEntry(folder, DELETE));
        if (!opened.IsValid())
            return false;
        if (IsReparsePoint(opened))
            return DeleteOnClose(opened);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            ::SetFileAttributesW(folder, attributes & ~FILE_ATTRIBUTE_READONLY);
        // The folder's real location; links above it (a Start menu moved elsewhere) are the user's.
        WidePath final;
        FinalPathOf(opened, final);
        removed = RemoveOpenedFolder(folder, opened, final);
    }
    // The folder goes when the last handle to it closes.
    return removed && ::GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES;
}
