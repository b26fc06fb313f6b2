#pragma once
// The one door through which the program changes anything inside an install folder.
//
// The program runs with administrator rights, and an install folder outside Program Files may be
// writable by users who have none: they can put a link at any name the program writes, backs up or
// deletes, or swap a folder of the install for a link while a run works below it. So every
// create, write, rename, attribute change and deletion in the folder comes through here:
//   - a name is opened without following a link at it (and, for a file, never as a folder), the
//     handle's real location must lie inside the folder's, and the change is made through that
//     handle: what was checked is what changes;
//   - a folder is checked once and held while the door lives (HeldFolders), and a new name is
//     given relative to the held folder;
//   - a new file is made only as new (CREATE_NEW, or a copy that fails where the name is
//     taken), after what lay at that name was cleared through a checked handle: a file that a
//     link at the name leads to is never written.
// Where the system can neither tell a handle's real location nor act through one (Windows XP),
// the folders on the way are checked and the change goes by name.
// What the program changes outside the folder (shortcuts, the removal batch, the run's log) does
// not come here.
#include <windows.h>
#include "../../framework/AfxString.h"
#include "HeldFolders.h"
#include "OwnedFolder.h"

// The error of a change refused because the name, or a folder on its way, leads out of the folder.
const DWORD kLeadsOutside = ERROR_CANT_ACCESS_FILE;

class FolderDoor {
public:
    // folder ends with a backslash.
    explicit FolderDoor(const char* folder);
    FolderDoor(const FolderDoor&) = delete;
    FolderDoor& operator=(const FolderDoor&) = delete;

    const CString& Path() const { return m_owned.Path(); }
    const OwnedFolder& Owned() const { return m_owned; }

    // True when path (a name below the folder) is not below it or lies in a folder that leads
    // out of it. Each folder is checked once and held from then on.
    bool LeadsOutside(const char* path) const;

    // Opens the file at path with access and share, without following a link at its name and
    // never a folder, once its real location is found inside. INVALID_HANDLE_VALUE, with error
    // (kLeadsOutside, or the open's), otherwise.
    HANDLE Open(const char* path, DWORD access, DWORD share, DWORD& error) const;

    // Deletes the file at path (a read-only one too). ERROR_SUCCESS also when nothing is there;
    // ERROR_ACCESS_DENIED for a folder there; kLeadsOutside; or the system's refusal (in use).
    DWORD Remove(const char* path) const;
    // Renames the file at from to to (both below the folder). replace: a file at to is replaced.
    // from is opened with DELETE and access besides, sharing share: a program that holds it
    // against that access refuses (a sharing violation).
    DWORD Rename(const char* from, const char* to, bool replace, DWORD access = 0,
                 DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) const;
    // Gives the file at path the second name name (a hard link), a new name.
    DWORD AddName(const char* path, const char* name) const;
    DWORD SetAttributes(const char* path, DWORD attributes) const;
    // Makes the new file path for writing (GENERIC_WRITE, sharing share, with flags); a name that
    // is taken refuses (ERROR_FILE_EXISTS). INVALID_HANDLE_VALUE with error otherwise.
    HANDLE CreateNew(const char* path, DWORD share, DWORD flags, DWORD& error) const;
    // The same, after what lay at path (a file a cut run left) is deleted through a checked
    // handle: a link planted there goes as the link, or the name is refused.
    HANDLE ReplaceWithNew(const char* path, DWORD flags, DWORD& error) const;
    // Copies source into path, a name that must be new: one CopyFileA that fails where the name
    // is taken, as a link planted there takes it. Its folder is checked (once) first.
    DWORD CopyNew(const char* source, const char* path) const;
    // Waits until the file at path is on the disk.
    DWORD Flush(const char* path) const;
    // Moves the file at path to a new name of its own beside it ("~DSxxxx.tmp"), deleted at the
    // next start of Windows; aside (when given) gets the name.
    DWORD MoveAside(const char* path, CString* aside = nullptr) const;
    // Removes the empty folder at path: one below the install folder, the install folder itself,
    // or one of the folders above it (those the run made), where it really lies there.
    DWORD RemoveFolder(const char* path) const;

    // What the next start of Windows does, by name: the file at path goes, or from takes to's
    // place. The names are checked now.
    DWORD ScheduleDeletion(const char* path) const;
    DWORD ScheduleRename(const char* from, const char* to) const;

private:
    bool ChecksHandles() const;
    DWORD RemoveByName(const char* path) const;

    OwnedFolder m_owned;
    mutable HeldFolders m_held;
};
