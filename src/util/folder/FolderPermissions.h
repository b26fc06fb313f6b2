#pragma once
// The install folder's permissions. The program runs elevated, and Windows' list of programs
// starts the folder's SETUP.EXE elevated too; a folder outside Program Files (C:\Apps\...) keeps
// the permissions it was found with, on which every signed-in user may write. Such a folder gets
// what Program Files has: owner Administrators, its inheritance from above cut, full control for
// SYSTEM and Administrators, read and execute for Users and (from Windows 8 on) for all
// application packages, each passed on to everything below. A folder that only SYSTEM,
// Administrators and TrustedInstaller can change is left exactly as it is.
#include <windows.h>

// Whether a folder whose owner and DACL are these lets anyone but SYSTEM, Administrators and
// TrustedInstaller change it or what it passes its permissions to: an allow entry with a right
// that writes, deletes or changes permissions, or an owner (who may always rewrite the DACL)
// other than those three. A NULL dacl lets everyone do everything. An inherit-only entry for
// CREATOR OWNER gives only the creator of a file its rights to that file, and creating one
// needs a right that another entry would have to give.
bool OpenToStandardUsers(PSID owner, PACL dacl);

struct FolderProtection {
    enum Outcome {
        kAlreadyProtected,  // only SYSTEM, Administrators and TrustedInstaller can change it: untouched
        kProtected,         // it was open to others and now has the permissions above
        kNoPermissions,     // its volume keeps no permissions (FAT, exFAT): anyone can change it
        kNotProtected,      // the permissions could not be set (error): it is as open as it was
        kNotOwnFolder,      // a volume's root or a link: its permissions are not the program's
    };
    Outcome outcome;
    DWORD error;       // kNotProtected: why
    DWORD ownerError;  // kProtected: why the owner stayed as it was (ERROR_SUCCESS: it is Administrators)
};

// Gives folder (an existing folder; a trailing backslash is fine) the permissions above when
// others can change it. withAppPackages on Windows 8 and later, whose app containers read
// Program Files through that entry.
FolderProtection ProtectInstallFolder(const char* folder, bool withAppPackages);
