#pragma once
// Where the shortcuts go and which names may be used there.
#include "../framework/AfxString.h"
#include "InstallObserver.h"
#include "InstallOptions.h"

// The all-users folder when allUsers is set and it resolves, else the per-user folder;
// an all-users folder the shell does not have clears allUsers for the rest of the install.
// False when the folder to use cannot be resolved; a folder that exists but has no spelling
// the program can use is reported to observer as well.
bool ResolveChosenFolder(int commonCsidl, int userCsidl, InstallOptions& options, CString& folder,
                         InstallObserver& observer);
// The folder the other choice would have used; false when it cannot be resolved.
bool ResolveOtherFolder(int commonCsidl, int userCsidl, const InstallOptions& options, CString& folder);

// The Product setting names every shortcut and the Start-menu group: it must be one file name
// that Windows takes as it is (no separator or wildcard, none of the characters a file name
// refuses, where ':' would write an NTFS stream of another file).
bool IsShortcutName(const char* product);
