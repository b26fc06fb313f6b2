#include "ShellFolder.h"
#include <shlobj.h>
#include "Scoped.h"
#include "../text/SystemPath.h"
#include "../text/Text.h"

bool GetSpecialFolder(int csidl, CString& path, CString* unusable) {
    ScopedCoTaskMem<ITEMIDLIST> list;
    if (::SHGetSpecialFolderLocation(NULL, csidl, list.Receive()) != S_OK)
        return false;
    wchar_t buffer[MAX_PATH] = L"";
    if (!::SHGetPathFromIDListW(list, buffer) || !buffer[0])
        return false;
    CString spelled;
    if (!UsablePath(buffer, spelled)) {
        if (unusable)
            *unusable = spelled;
        return false;
    }
    path = EnsureTrailingBackslash(spelled);
    return true;
}
