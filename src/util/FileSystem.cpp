#include "FileSystem.h"
#include <shellapi.h>
#include <string.h>
#include "../framework/AfxString.h"
#include "Scoped.h"
#include "Text.h"

bool FileExists(const char* path) {
    WIN32_FIND_DATAA data;
    ScopedFindHandle find(::FindFirstFileA(path, &data));
    if (!find.IsValid())
        return false;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Appends the next backslash-separated component of *p to out and moves *p past it.
static bool NextComponent(const char*& p, CString& out) {
    while (*p == '\\')
        ++p;
    if (!*p)
        return false;
    const char* start = p;
    while (*p && *p != '\\')
        p = NextChar(p);
    out += CString(start, static_cast<int>(p - start));
    return true;
}

bool CreateDirectoryChain(const char* path) {
    // Every directory along an existing one exists: nothing to create.
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) && path[0])
        return true;
    CString copy(path, lstrlenA(path) < MAX_PATH ? lstrlenA(path) : MAX_PATH);
    const char* p = copy;
    CString built;
    if (copy.GetLength() > 2 && p[0] == '\\' && p[1] == '\\') {
        // \\server\share is never created.
        built = "\\\\";
        p += 2;
        NextComponent(p, built);
        built += '\\';
        NextComponent(p, built);
    }
    for (;;) {
        CString component;
        if (!NextComponent(p, component))
            return true;
        if (!built.IsEmpty())
            built += '\\';
        built += component;
        if (built[built.GetLength() - 1] == ':')
            continue;  // a bare drive such as C:
        if (::CreateDirectoryA(built, NULL))
            continue;
        if (::GetLastError() != ERROR_ALREADY_EXISTS || FileExists(built))
            return false;
    }
}

bool DeleteFolderTree(HWND owner, const char* path) {
    CString folder(path);
    while (folder.GetLength() > 0 && FindLastChar(folder, '\\') == folder.GetLength() - 1)
        folder = folder.Left(folder.GetLength() - 1);
    // The source list ends with two zeros.
    int length = folder.GetLength();
    char* list = folder.GetBuffer(length + 1);
    list[length + 1] = '\0';
    SHFILEOPSTRUCTA operation = {};
    operation.hwnd = owner;
    operation.wFunc = FO_DELETE;
    operation.pFrom = list;
    operation.fFlags = FOF_NO_UI;
    int result = ::SHFileOperationA(&operation);
    folder.ReleaseBuffer(length);
    return result == 0;
}
