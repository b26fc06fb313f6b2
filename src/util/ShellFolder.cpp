#include "ShellFolder.h"
#include <shlobj.h>
#include "Text.h"

bool GetSpecialFolder(int csidl, CString& path) {
    LPITEMIDLIST list = NULL;
    if (::SHGetSpecialFolderLocation(NULL, csidl, &list) != S_OK)
        return false;
    char buffer[MAX_PATH] = "";
    BOOL found = ::SHGetPathFromIDListA(list, buffer);
    ::CoTaskMemFree(list);
    if (!found || !buffer[0])
        return false;
    path = EnsureTrailingBackslash(buffer);
    return true;
}
