#include "ShortcutFolders.h"
#include "../util/system/ShellFolder.h"
#include "../util/text/SafePath.h"

// The folder, or false; exists tells whether the shell has one. A folder the program cannot
// name is a failure the user is told of.
static bool ResolveFolder(int csidl, CString& folder, InstallObserver& observer, bool& exists) {
    CString unusable;
    bool resolved = GetSpecialFolder(csidl, folder, &unusable);
    exists = resolved || !unusable.IsEmpty();
    if (!unusable.IsEmpty())
        observer.FolderNameUnusable(unusable);
    return resolved;
}

bool ResolveChosenFolder(int commonCsidl, int userCsidl, InstallOptions& options, CString& folder,
                         InstallObserver& observer) {
    bool exists = false;
    if (options.allUsers) {
        if (ResolveFolder(commonCsidl, folder, observer, exists))
            return true;
        if (exists)
            return false;
        options.allUsers = false;
    }
    return ResolveFolder(userCsidl, folder, observer, exists);
}

bool ResolveOtherFolder(int commonCsidl, int userCsidl, const InstallOptions& options, CString& folder) {
    return GetSpecialFolder(options.allUsers ? userCsidl : commonCsidl, folder);
}

bool IsShortcutName(const char* product) { return IsSingleName(product) && !FindRefusedInName(product); }
