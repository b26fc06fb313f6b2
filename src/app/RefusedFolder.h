#pragma once
// Folders no application is installed into: a drive's root (its uninstall would leave the
// drive's own folders behind and its setup files would lie beside the system's), the Windows
// folder and everything in it, the program-files folders themselves and the user-profile roots.
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

struct RefusedFolders {
    CList<CString> withAllBelow;  // refused together with every folder inside them
    CList<CString> themselves;    // refused only as themselves: an application folder lies below
};

// True when fullFolder (a full path, with or without its trailing backslash) is a drive root
// (C:\, \\server\share\) or one of refused; names compared as the file system compares them.
bool IsRefusedInstallFolder(const char* fullFolder, const RefusedFolders& refused);

// This system's refused folders: the Windows folders, the program-files folders (the 32-bit
// and the 64-bit one), the current user's profile and the folder of all profiles; each in its
// long form (RefusalForm).
void SystemRefusedFolders(RefusedFolders& refused);
// The path with its existing part in its long form, so that a short name (C:\PROGRA~1) is
// compared as the folder it names.
CString RefusalForm(const char* fullPath);
// IsRefusedInstallFolder on this system's folders.
bool IsRefusedInstallFolder(const char* fullFolder);
