#include "ShortcutFolders.h"
#include "../util/ShellFolder.h"

bool ResolveChosenFolder(int commonCsidl, int userCsidl, InstallOptions& options, CString& folder) {
    if (options.allUsers) {
        if (GetSpecialFolder(commonCsidl, folder))
            return true;
        options.allUsers = false;
    }
    return GetSpecialFolder(userCsidl, folder);
}

bool ResolveOtherFolder(int commonCsidl, int userCsidl, const InstallOptions& options, CString& folder) {
    return GetSpecialFolder(options.allUsers ? userCsidl : commonCsidl, folder);
}

