#include "FolderTree.h"
#include <windows.h>
#include <winternl.h>
#include "../text/SafePath.h"
#include "../system/Scoped.h"
#include "../text/WidePath.h"

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A handle held on a folder while the walk is inside: no one else may delete or rename the
// folder meanwhile (so it cannot be swapped for a link), and listing it is still allowed.
const DWORD kShareAllButDeletion = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Opens an entry of a folder itself, not what a link leads to (where the system can tell).
static HANDLE OpenEntry(const wchar_t* path, DWORD access, DWORD share) {
    return ::CreateFileW(path, access | FILE_READ_ATTRIBUTES, share, NULL, OPEN_EXISTING,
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
    ScopedHandle link(OpenEntry(path, DELETE, kShareAll));
    return link.IsValid() && IsReparsePoint(link) && DeleteOnClose(link);
}

static bool RemoveFile(const wchar_t* path, DWORD attributes, const WidePath& folderFinal, const wchar_t* name) {
    // Opened without sharing deletion: no one can rename it until it is gone.
    ScopedHandle file(OpenEntry(path, DELETE, kShareAllButDeletion));
    if (!file.IsValid() || LeadsElsewhere(file, folderFinal, name))
        return false;
    if (IsReparsePoint(file))
        return DeleteOnClose(file);
    // As the shell's deletion: a read-only file goes too.
    if ((attributes & FILE_ATTRIBUTE_READONLY) && !::SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY))
        return false;
    return DeleteOnClose(file);
}

static bool IsDotName(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

static bool RemoveFolder(WidePath& path, DWORD attributes, const WidePath& parentFinal, const wchar_t* name);

// Removes everything in the folder at path, whose real location is final (empty where unknown).
static bool RemoveContents(WidePath& path, const WidePath& final) {
    int length = path.Length();
    if (!path.Append(L"*"))
        return false;
    WIN32_FIND_DATAW data;
    ScopedFindHandle find(::FindFirstFileW(path, &data));
    path.Truncate(length);
    if (!find.IsValid())
        return false;
    bool removed = true;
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
            removed = RemoveFolder(path, attributes, final, data.cFileName) && removed;
        else
            removed = RemoveFile(path, attributes, final, data.cFileName) && removed;
        path.Truncate(length);
    } while (::FindNextFileW(find, &data));
    return removed;
}

// Removes the emptied folder at path, when it is still the one the walk emptied.
static bool RemoveEmptiedFolder(const wchar_t* path, const WidePath& final) {
    ScopedHandle folder(OpenEntry(path, DELETE, kShareAll));
    if (!folder.IsValid() || IsReparsePoint(folder))
        return false;
    WidePath now;
    if (final.Length() > 0 && (!FinalPathOf(folder, now) || !now.SameAs(final)))
        return false;
    return DeleteOnClose(folder);
}

// The folder at path, found in a folder whose real location is parentFinal (empty where unknown
// or for the folder handed in).
static bool RemoveFolder(WidePath& path, DWORD attributes, const WidePath& parentFinal, const wchar_t* name) {
    WidePath final;
    {
        ScopedHandle held(OpenEntry(path, FILE_LIST_DIRECTORY, kShareAllButDeletion));
        if (!held.IsValid() || IsReparsePoint(held) || LeadsElsewhere(held, parentFinal, name))
            return false;
        // Links above the folder handed in (a Start menu moved elsewhere) are the user's: its
        // own real location is where the comparisons start.
        bool knowsFinal = FinalPathOf(held, final);
        if (parentFinal.Length() > 0 && !knowsFinal)
            return false;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            ::SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
        if (!RemoveContents(path, final))
            return false;
    }
    return RemoveEmptiedFolder(path, final);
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
    WidePath noParent;
    return RemoveFolder(folder, attributes, noParent, L"") && ::GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES;
}
