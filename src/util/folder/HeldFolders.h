#pragma once
// The folders of an install folder that a run works in, each checked once and held from then on.
//
// A folder is checked where it really lies: inside the install folder's real location, and not a
// link itself. It is then held open without sharing deletion for as long as the holder lives, so
// no one can rename it or swap it for a link (a junction to a folder elsewhere) between the check
// and the names below it being handled; renames into it go relative to the held handle. The
// install folder itself is held as its links above it lead (a Program Files moved elsewhere is the
// user's own).
#include <windows.h>
#include "../../framework/AfxString.h"
#include "OwnedFolder.h"

class HeldFolders {
public:
    explicit HeldFolders(const OwnedFolder& owned) : m_owned(owned), m_pHeld(nullptr), m_nCount(0), m_nCapacity(0) {}
    ~HeldFolders();
    HeldFolders(const HeldFolders&) = delete;
    HeldFolders& operator=(const HeldFolders&) = delete;

    // True when folder (a full path ending with a backslash: the install folder or one below it)
    // really lies inside the install folder; it is held from then on, and handle (when given)
    // gets the held handle. A folder that is not there leads nowhere: true, with no handle, and
    // it is looked at again next time (the run may create it). Each folder above it is checked
    // and held first.
    bool Check(const char* folder, HANDLE* handle = nullptr);
    // Lets go of folder, before its own removal.
    void Release(const char* folder);

private:
    struct Held {
        CString name;
        HANDLE handle;  // NULL for a folder that leads outside
    };
    int Place(const char* name, bool& found) const;
    void Insert(const char* name, HANDLE handle);

    const OwnedFolder& m_owned;
    Held* m_pHeld;  // sorted by name
    int m_nCount;
    int m_nCapacity;
};
