#include "Registry.h"
#include "../text/SystemPath.h"
#include "../text/Text.h"

// Opens path below parent one key name at a time.
static bool OpenNameByName(HKEY parent, const char* path, REGSAM access, ScopedRegKey& key) {
    int slash = FindFirstChar(path, '\\');
    if (slash == kNotFound)
        return ::RegOpenKeyExA(parent, path, 0, access, &key) == ERROR_SUCCESS;
    const REGSAM stepAccess = KEY_READ | (access & (KEY_WOW64_32KEY | KEY_WOW64_64KEY));
    ScopedRegKey step;
    return ::RegOpenKeyExA(parent, CString(path, slash), 0, stepAccess, &step) == ERROR_SUCCESS &&
           OpenNameByName(step, path + slash + 1, access, key);
}

bool OpenRegKey(HKEY root, const char* path, REGSAM access, ScopedRegKey& key) {
    key.Close();
    if (path && lstrlenA(path) >= MAX_PATH)
        return OpenNameByName(root, path, access, key);
    return ::RegOpenKeyExA(root, path, 0, access, &key) == ERROR_SUCCESS;
}

void DeleteRegKey(HKEY root, const char* path) {
    int lastSlash = FindLastChar(path, '\\');
    if (lstrlenA(path) < MAX_PATH || lastSlash == kNotFound) {
        ::RegDeleteKeyA(root, path);
        return;
    }
    ScopedRegKey parent;
    if (OpenRegKey(root, CString(path, lastSlash), KEY_READ, parent))
        ::RegDeleteKeyA(parent, path + lastSlash + 1);
}

void FlushRegistry() {
    ScopedRegKey software;
    if (OpenRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_READ, software))
        ::RegFlushKey(software);
    ::RegFlushKey(HKEY_CLASSES_ROOT);
    CList<CString> hives;
    CollectSubkeyNames(HKEY_USERS, hives);
    for (POSITION pos = hives.GetHeadPosition(); pos;) {
        ScopedRegKey hive;
        if (OpenRegKey(HKEY_USERS, hives.GetNext(pos), KEY_READ, hive))
            ::RegFlushKey(hive);
    }
}

bool CreateRegKey(HKEY root, const char* path, ScopedRegKey& key) {
    key.Close();
    DWORD disposition = 0;
    return ::RegCreateKeyExA(root, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &key,
                             &disposition) == ERROR_SUCCESS;
}

void SetRegString(HKEY key, const char* name, const char* text) {
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1);
}

bool QueryRegString(HKEY key, const char* name, CString& text) {
    const DWORD kBufferSize = 1025;
    char* buffer = text.GetBuffer(kBufferSize);
    DWORD size = kBufferSize;
    LONG result = ::RegQueryValueExA(key, name, NULL, NULL, reinterpret_cast<BYTE*>(buffer), &size);
    if (result != ERROR_SUCCESS) {
        text.ReleaseBuffer(0);
        return false;
    }
    // The value need not end with a NUL; the text ends at the first one.
    buffer[size < kBufferSize ? size : kBufferSize] = '\0';
    text.ReleaseBuffer();
    return true;
}

CString ReadUserRegString(const char* subkey, const char* name, const char* defaultText, CString* unusable) {
    ScopedRegKey key;
    CString text;
    if (!OpenRegKey(HKEY_CURRENT_USER, subkey, KEY_READ, key))
        return CString(defaultText);
    // Text values are read wide: the values this reads are folders, whose names need not be in
    // the code page. Other types come as their bytes, as the ANSI call gives them.
    wchar_t wideName[256];
    DWORD type = REG_NONE;
    if (::MultiByteToWideChar(CP_ACP, 0, name, -1, wideName, 256) == 0 ||
        ::RegQueryValueExW(key, wideName, NULL, &type, NULL, NULL) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return QueryRegString(key, name, text) ? text : CString(defaultText);
    const DWORD kChars = 1025;
    wchar_t buffer[kChars + 1];
    DWORD size = kChars * sizeof(wchar_t);
    if (::RegQueryValueExW(key, wideName, NULL, NULL, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return CString(defaultText);
    // The value need not end with a NUL; the text ends at the first one.
    buffer[size / sizeof(wchar_t)] = L'\0';
    if (!UsablePath(buffer, text)) {
        if (unusable)
            *unusable = text;
        return CString(defaultText);
    }
    return text;
}

void CollectSubkeyNames(HKEY key, CList<CString>& names) {
    char name[MAX_PATH];
    FILETIME written;
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = MAX_PATH;
        LONG result = ::RegEnumKeyExA(key, index, name, &nameSize, NULL, NULL, NULL, &written);
        if (result == ERROR_SUCCESS)
            names.AddTail(CString(name));
        else if (result != ERROR_MORE_DATA)
            return;
    }
}
