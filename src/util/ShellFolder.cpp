#include "ShellFolder.h"
#include <shlobj.h>
#include "Scoped.h"
#include "Text.h"

bool GetSpecialFolder(int csidl, CString& path) {
    ScopedCoTaskMem<ITEMIDLIST> list;
    if (::SHGetSpecialFolderLocation(NULL, csidl, list.Receive()) != S_OK)
        return false;
    char buffer[MAX_PATH] = "";
    BOOL found = ::SHGetPathFromIDListA(list, buffer);
    if (!found || !buffer[0])
        return false;
    path = EnsureTrailingBackslash(buffer);
    return true;
}
