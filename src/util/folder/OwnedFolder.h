#pragma once
// The folder the program installed into, as it really lies, for the removal of its files.
//
// The uninstall runs with administrator rights, and an install folder outside Program Files may
// be writable by a user who has none. A folder of the install that such a user replaced by a
// link (a junction, a symbolic link) leads elsewhere, and what lies there is not the program's:
// a file is removed only where its real location is inside the install folder. Links above the
// install folder (Program Files moved to another drive) are the user's own and change nothing:
// the comparison is with the install folder's own real location.
#include <windows.h>
#include "../../framework/AfxString.h"
#include "../text/NameVerdicts.h"
#include "../text/WidePath.h"

class OwnedFolder {
public:
    // folder ends with a backslash.
    explicit OwnedFolder(const char* folder);
    OwnedFolder(const OwnedFolder&) = delete;
    OwnedFolder& operator=(const OwnedFolder&) = delete;

    const CString& Path() const { return m_path; }
    // The folder's real location; empty where the system cannot tell (Windows XP).
    const WidePath& Final() const { return m_final; }
    // True when the folder that holds path, a file below the folder, is reached through a link
    // that leads out of it, or path does not lie below the folder's text at all. Files directly
    // in the folder cost nothing; each other folder is looked at once, whatever the order of the
    // files (a package may list them folder after folder or round the folders).
    bool LeadsOutside(const char* path) const;

    // True when file, a handle that path (a file below the folder) opened without following a
    // link at its own name, really lies inside the folder. Where the system cannot tell a
    // handle's location (Windows XP), path's folder stands in.
    bool HoldsHandle(HANDLE file, const char* path) const;

    // What RemoveFile did with a file.
    enum Removal {
        kRemoved,    // deleted, or not there
        kOutside,    // its real location is outside the folder: left alone
        kRefused,    // not deleted (in use, a folder, no access): error tells why
        kUnchecked,  // the system cannot tell where a handle lies (Windows XP): nothing was done
    };
    // Deletes path, a file below the folder, through a handle that does not follow a link at
    // the file's own name, once that handle's real location is found inside the folder: a link
    // swapped in after any check cannot lead the deletion elsewhere. One open, one question
    // and one deletion per file.
    Removal RemoveFile(const char* path, DWORD& error) const;

private:
    CString m_path;
    WidePath m_final;  // empty where the system cannot tell
    mutable NameVerdicts m_outside;  // each folder looked at, by its path as the files name it
};

// True when a folder between folder and path (below it) is a link, path's own last part aside.
// The check for systems that cannot tell where a path really leads (Windows XP); there a file
// link is deleted as a link.
bool LinkOnTheWay(const char* folder, const char* path);
