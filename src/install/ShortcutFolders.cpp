#include "ShortcutFolders.h"
#include "../util/ShellFolder.h"

// The folder, or false; a folder the program cannot name is a failure the user is told of.
static bool ResolveFolder(int csidl, CString& folder, InstallObserver& observer, bool& exists) {
    CString unusable;
    if (GetSpecialFolder(csidl, folder, &unusable))
        return exists = true;
    exists = !unusable.IsEmpty();
    if (exists)
        observer.FolderNameUnusable(unusable);
    return false;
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
