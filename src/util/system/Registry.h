#pragma once
#include <windows.h>
#include "../../framework/AfxList.h"
#include "../../framework/AfxString.h"

// Closes a registry key on every path.
class ScopedRegKey {
public:
    ScopedRegKey() : m_hKey(NULL) {}
    ~ScopedRegKey() { Close(); }
    ScopedRegKey(const ScopedRegKey&) = delete;
    ScopedRegKey& operator=(const ScopedRegKey&) = delete;
    HKEY* operator&() { return &m_hKey; }
    operator HKEY() const { return m_hKey; }
    void Close() {
        if (m_hKey)
            ::RegCloseKey(m_hKey);
        m_hKey = NULL;
    }

private:
    HKEY m_hKey;
};

// Opens root\path. The ANSI registry calls of some systems refuse a path of MAX_PATH
// characters or more as a whole, though every key name in it has at most 255; such a path
// is opened one name at a time.
bool OpenRegKey(HKEY root, const char* path, REGSAM access, ScopedRegKey& key);
// RegDeleteKeyA on root\path, through the key above it when the path is that long.
void DeleteRegKey(HKEY root, const char* path);
// Creates or opens a key, non-volatile, with all access.
bool CreateRegKey(HKEY root, const char* path, ScopedRegKey& key);
// Stores a REG_SZ with its terminating NUL.
void SetRegString(HKEY key, const char* name, const char* text);
// Reads a text value of at most 1024 characters; false when missing, unreadable or longer.
bool QueryRegString(HKEY key, const char* name, CString& text);
// A text value of HKEY_CURRENT_USER\subkey of at most 1024 characters, or defaultText. A value
// the code page cannot spell comes as a path would (see SystemPath.h); with no such spelling
// it reads as defaultText, and unusable (when given) gets the text with '?' for what it lacks.
CString ReadUserRegString(const char* subkey, const char* name, const char* defaultText,
                          CString* unusable = nullptr);
// Writes the machine's software hive, the classes and every loaded user's hive to the disk: what
// a step relies on being there, or gone, survives a power cut after it.
void FlushRegistry();
// The names of key's subkeys in index order. A name too long for a key name is passed
// over; any other failure ends the list, so a key deleted while open ends it too.
void CollectSubkeyNames(HKEY key, CList<CString>& names);
