#pragma once
// Removal of a registry key with everything below it, by single-key deletions.
#include <windows.h>
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"

// One key to delete: a predefined root and the key's path below it.
class CRegKeyValue {
public:
    CRegKeyValue() : m_hRoot(NULL) {}
    CRegKeyValue(HKEY root, const char* path) : m_hRoot(root), m_strPath(path) {}

    HKEY m_hRoot;
    CString m_strPath;
};

// Appends path and every key below it to list, each key after all of its descendants.
// A key that cannot be opened is still appended, on its own.
bool CollectRegistryKeys(HKEY root, const char* path, CList<CRegKeyValue>& list);

// Deletes path with everything below it; deepest keys first, after the whole walk.
// Refuses, silently, a path that is empty or has an empty component, so that nothing
// above the key the caller means is touched. Returns true in every case.
bool DeleteRegistryTree(HKEY root, const char* path);

// True for a path of non-empty components joined by single backslashes.
bool IsRegistryKeyPath(const char* path);
