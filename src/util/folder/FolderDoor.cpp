/*
 * Carries out file and folder changes below one install folder and reports each result as a
 * Windows error code, ERROR_SUCCESS meaning done. Remove, Rename, AddName, SetAttributes and
 * RemoveFolder ask ChecksHandles which way to take: through a checked handle, or by name once
 * LeadsOutside has passed the folder. Open and CreateNew supply the file handles, testing first
 * the path's length, then its folder, then where the opened file really lies. CopyNew and the two
 * Schedule methods go by name on every system. m_held is built on m_owned and is mutable, since
 * even const methods add to the folders it holds.
 */
#include "FolderDoor.h"
#include <string.h>
#include "../system/Scoped.h"
#include "../text/FileNameCompare.h"
#include "../text/SafePath.h"
#include "../text/Text.h"
#include "../text/WidePath.h"
#include "HandleDeletion.h"
#include "HandleRename.h"

static const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

static bool IsNotThere(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The argument is evaluated first, so GetLastError still sees the error of the call just made. The
// result is also computed before a caller's ScopedHandle closes its handle.
static DWORD LastErrorUnless(BOOL done) { return done ? ERROR_SUCCESS : ::GetLastError(); }

// The wide form of a path of at most MAX_PATH characters.
static bool Wide(const char* path, wchar_t (&wide)[MAX_PATH]) {
    // The length -1 converts and counts the terminating null too, so 259 characters are the most
    // that fit; a longer path makes the call return 0.
    return ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) != 0;
}

// m_held is constructed from m_owned, so m_owned must stay declared before it in the class.
FolderDoor::FolderDoor(const char* folder) : m_owned(folder), m_held(m_owned) {}

// All three are needed together: without the folder's own final path there is nothing to compare a
// handle with, and a checked handle helps only if the change can be made through it.
bool FolderDoor::ChecksHandles() const {
    return m_owned.Final().Length() > 0 && CanDeleteThroughHandle() && CanRenameThroughHandle();
}

// Only the folder part is checked: for C:\App\bin\a.dll that is C:\App\bin. A link at the last
// name itself is left to the code that opens or deletes it.
bool FolderDoor::LeadsOutside(const char* path) const { return !m_held.Check(UpToLast(path, '\\')); }

HANDLE FolderDoor::Open(const char* path, DWORD access, DWORD share, DWORD& error) const {
    wchar_t wide[MAX_PATH];
    if (!FitsMaxPath(path) || !Wide(path, wide)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return INVALID_HANDLE_VALUE;
    }
    if (LeadsOutside(path)) {
        error = kLeadsOutside;
        return INVALID_HANDLE_VALUE;
    }
    // Without backup semantics no folder opens: a folder at a file's name is never the file.
    HANDLE file = ::CreateFileW(wide, access | FILE_READ_ATTRIBUTES, share, NULL, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return file;
    }
    // The check above concerned the folder by name; this one asks where the file now open really
    // lies, which also covers a folder swapped between the two steps.
    if (!m_owned.HoldsHandle(file, path)) {
        ::CloseHandle(file);
        error = kLeadsOutside;
        return INVALID_HANDLE_VALUE;
    }
    error = ERROR_SUCCESS;
    return file;
}

DWORD FolderDoor::RemoveByName(const char* path) const {
    if (LeadsOutside(path))
        return kLeadsOutside;
    if (::DeleteFileA(path))
        return ERROR_SUCCESS;
    // Saved before later calls overwrite it: if the second attempt below does not succeed either,
    // the caller gets the error of the first.
    DWORD error = ::GetLastError();
    if (IsNotThere(error))
        return ERROR_SUCCESS;
    // DeleteFileA answers ERROR_ACCESS_DENIED for a read-only file and for a folder alike. The
    // attributes tell them apart, so only a file loses its read-only flag and is tried again.
    DWORD attributes = ::GetFileAttributesA(path);
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        ::SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY) && ::DeleteFileA(path))
        return ERROR_SUCCESS;
    return error;
}

DWORD FolderDoor::Remove(const char* path) const {
    if (!FitsMaxPath(path))
        return ERROR_FILENAME_EXCED_RANGE;
    if (!ChecksHandles())
        return RemoveByName(path);
    if (LeadsOutside(path))
        return kLeadsOutside;
    DWORD error = ERROR_SUCCESS;
    switch (m_owned.RemoveFile(path, error)) {
    case OwnedFolder::kRemoved:
        return ERROR_SUCCESS;
    case OwnedFolder::kOutside:
        return kLeadsOutside;
    case OwnedFolder::kRefused:
        return error;
    // No verdict through a handle: control leaves the switch and the deletion goes by name, with
    // RemoveByName checking the folder itself.
    case OwnedFolder::kUnchecked:
        break;
    }
    return RemoveByName(path);
}

DWORD FolderDoor::Rename(const char* from, const char* to, bool replace, DWORD access, DWORD share) const {
    if (!FitsMaxPath(from) || !FitsMaxPath(to))
        return ERROR_FILENAME_EXCED_RANGE;
    if (!ChecksHandles()) {
        if (LeadsOutside(from) || LeadsOutside(to))
            return kLeadsOutside;
        // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a
        // copy.
        return LastErrorUnless(::MoveFileExA(from, to, replace ? MOVEFILE_REPLACE_EXISTING : 0));
    }
    HANDLE folder = NULL;
    wchar_t name[MAX_PATH];
    if (!m_held.Check(UpToLast(to, '\\'), &folder))
        return kLeadsOutside;
    if (!Wide(PathFileName(to), name))
        return ERROR_FILENAME_EXCED_RANGE;
    DWORD error;
    ScopedHandle file(Open(from, DELETE | SYNCHRONIZE | access, share, error));
    if (!file.IsValid())
        return error;
    // Check can pass without handing out a folder handle, and the new name can only be given
    // relative to one. Tested after the open, so a problem with from is reported first.
    if (!folder)
        return ERROR_PATH_NOT_FOUND;
    return RenameThroughHandle(file, folder, name, replace, false);
}

DWORD FolderDoor::AddName(const char* path, const char* name) const {
    if (!FitsMaxPath(path) || !FitsMaxPath(name))
        return ERROR_FILENAME_EXCED_RANGE;
    if (!ChecksHandles()) {
        if (LeadsOutside(path) || LeadsOutside(name))
            return kLeadsOutside;
        // CreateHardLinkA takes the new name first and the existing file second, the reverse of
        // this method's order.
        return LastErrorUnless(::CreateHardLinkA(name, path, NULL));
    }
    HANDLE folder = NULL;
    wchar_t wideName[MAX_PATH];
    if (!m_held.Check(UpToLast(name, '\\'), &folder))
        return kLeadsOutside;
    if (!folder)
        return ERROR_PATH_NOT_FOUND;
    if (!Wide(PathFileName(name), wideName))
        return ERROR_FILENAME_EXCED_RANGE;
    DWORD error;
    ScopedHandle file(Open(path, FILE_WRITE_ATTRIBUTES | SYNCHRONIZE, kShareAll, error));
    if (!file.IsValid())
        return error;
    return RenameThroughHandle(file, folder, wideName, false, true);
}

DWORD FolderDoor::SetAttributes(const char* path, DWORD attributes) const {
    if (!ChecksHandles()) {
        // Tested only on this branch, because Open makes the same length test for the other one.
        if (!FitsMaxPath(path))
            return ERROR_FILENAME_EXCED_RANGE;
        if (LeadsOutside(path))
            return kLeadsOutside;
        return LastErrorUnless(::SetFileAttributesA(path, attributes));
    }
    DWORD error;
    ScopedHandle file(Open(path, FILE_WRITE_ATTRIBUTES, kShareAll, error));
    if (!file.IsValid())
        return error;
    return SetAttributesThroughHandle(file, attributes);
}

HANDLE FolderDoor::CreateNew(const char* path, DWORD share, DWORD flags, DWORD& error) const {
    wchar_t wide[MAX_PATH];
    if (!FitsMaxPath(path) || !Wide(path, wide)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return INVALID_HANDLE_VALUE;
    }
    if (LeadsOutside(path)) {
        error = kLeadsOutside;
        return INVALID_HANDLE_VALUE;
    }
    // CREATE_NEW never opens what lies at the name, a link included.
    HANDLE file = ::CreateFileW(wide, GENERIC_WRITE | DELETE, share, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return file;
    }
    // Made in a folder swapped for a link since its check: the new file goes again.
    if (!m_owned.HoldsHandle(file, path)) {
        // Possible because DELETE was requested at creation. It removes the very file just made,
        // whatever the path leads to by now.
        DeleteThroughHandle(file);
        ::CloseHandle(file);
        error = kLeadsOutside;
        return INVALID_HANDLE_VALUE;
    }
    error = ERROR_SUCCESS;
    return file;
}

HANDLE FolderDoor::ReplaceWithNew(const char* path, DWORD flags, DWORD& error) const {
    error = Remove(path);
    if (error != ERROR_SUCCESS)
        return INVALID_HANDLE_VALUE;
    // Sharing 0 keeps others from opening the file while the caller has it. If the name is taken
    // again after Remove, CREATE_NEW fails rather than overwriting.
    return CreateNew(path, 0, flags, error);
}

DWORD FolderDoor::CopyNew(const char* source, const char* path) const {
    if (!FitsMaxPath(source) || !FitsMaxPath(path))
        return ERROR_FILENAME_EXCED_RANGE;
    // Only the target's folder is checked; source is merely read and may lie anywhere.
    if (LeadsOutside(path))
        return kLeadsOutside;
    return LastErrorUnless(::CopyFileA(source, path, TRUE));
}

DWORD FolderDoor::Flush(const char* path) const {
    DWORD error;
    // A flush writes the file's cache whoever else has it open (a virus scanner reading it).
    ScopedHandle file(Open(path, GENERIC_WRITE, kShareAll, error));
    if (!file.IsValid())
        return error;
    return LastErrorUnless(::FlushFileBuffers(file));
}

DWORD FolderDoor::MoveAside(const char* path, CString* aside) const {
    if (!FitsMaxPath(path))
        return ERROR_FILENAME_EXCED_RANGE;
    if (LeadsOutside(path))
        return kLeadsOutside;
    // The name is made as a new, empty file in the held folder.
    char name[MAX_PATH] = "";
    if (!::GetTempFileNameA(UpToLast(path, '\\'), "~DS", 0, name))
        return ::GetLastError();
    // Its deletion is listed before the file moves onto it: a cut in between leaves no stray name.
    ScheduleDeletion(name);
    // replace must be true, since GetTempFileNameA, given 0 as its number, has already created an
    // empty file at that name.
    DWORD error = Rename(path, name, true);
    if (error != ERROR_SUCCESS) {
        // Clears away the empty placeholder; the caller gets the error of the rename, not of this
        // cleanup.
        Remove(name);
        return error;
    }
    if (aside)
        *aside = name;
    return ERROR_SUCCESS;
}

// True when final, the real location of a folder opened as folder, is where that folder must be:
// the install folder's own, one of the folders above it, or one inside it.
static bool IsWhereItBelongs(const WidePath& final, const OwnedFolder& owned, const char* folder) {
    const CString& root = owned.Path();
    const WidePath& rootFinal = owned.Final();
    // Equality has to come first: root also starts with itself, so the next test would accept any
    // folder above it as its location.
    if (SameFileName(folder, root))
        return final.SameAs(rootFinal);
    if (StartsWithFileName(root, folder))
        return rootFinal.IsAtOrBelow(final);
    return final.IsAtOrBelow(rootFinal) && final.Length() > rootFinal.Length();
}

DWORD FolderDoor::RemoveFolder(const char* path) const {
    CString folder = EnsureTrailingBackslash(path);
    // The door may itself hold this folder from an earlier check, so it lets go before trying to
    // remove it.
    m_held.Release(folder);
    const CString& root = m_owned.Path();
    bool below = StartsWithFileName(folder, root);
    if (!below && !StartsWithFileName(root, folder))
        return kLeadsOutside;
    if (!ChecksHandles()) {
        // The added "x" stands for a name inside the folder: LeadsOutside cuts at the last
        // backslash and so checks this folder, not its parent. Folders above the root skip the
        // test, which would refuse them as not below it.
        if (below && LeadsOutside(CString(folder) + "x"))
            return kLeadsOutside;
        return LastErrorUnless(::RemoveDirectoryA(folder));
    }
    WidePath wide;
    if (!wide.SetFull(folder.Left(folder.GetLength() - 1)))
        return ERROR_FILENAME_EXCED_RANGE;
    // CreateFileW opens a folder only with backup semantics. The reparse flag opens a link as
    // itself, so the attribute test below can see and refuse it.
    ScopedHandle held(::CreateFileW(wide, DELETE | FILE_READ_ATTRIBUTES, kShareAll, NULL, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL));
    if (!held.IsValid())
        return IsNotThere(::GetLastError()) ? ERROR_SUCCESS : ::GetLastError();
    DWORD attributes = AttributesOfHandle(held);
    WidePath final;
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !FinalPathOf(held, final) ||
        !IsWhereItBelongs(final, m_owned, folder))
        return kLeadsOutside;
    // Only an empty folder can be marked for deletion.
    return LastErrorUnless(DeleteThroughHandle(held));
}

DWORD FolderDoor::ScheduleDeletion(const char* path) const {
    if (!FitsMaxPath(path))
        return ERROR_FILENAME_EXCED_RANGE;
    if (LeadsOutside(path))
        return kLeadsOutside;
    // Success means that Windows has listed the deletion, not that the file is gone.
    return LastErrorUnless(::MoveFileExA(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT));
}

DWORD FolderDoor::ScheduleRename(const char* from, const char* to) const {
    if (!FitsMaxPath(from) || !FitsMaxPath(to))
        return ERROR_FILENAME_EXCED_RANGE;
    if (LeadsOutside(from) || LeadsOutside(to))
        return kLeadsOutside;
    // The replace flag lets from take the name even if a file still lies at to when the listed
    // move is carried out.
    return LastErrorUnless(::MoveFileExA(from, to, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
}
