#pragma once
// Where the shortcuts go and which names may be used there.
#include "../framework/AfxString.h"
#include "InstallOptions.h"

// The all-users folder when allUsers is set and it resolves, else the per-user folder;
// an unresolved all-users folder clears allUsers for the rest of the install.
// False when the folder to use cannot be resolved.
bool ResolveChosenFolder(int commonCsidl, int userCsidl, InstallOptions& options, CString& folder);
// The folder the other choice would have used; false when it cannot be resolved.
bool ResolveOtherFolder(int commonCsidl, int userCsidl, const InstallOptions& options, CString& folder);

