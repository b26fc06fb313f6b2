#include "RegistryTree.h"
#include "../util/system/Registry.h"
#include "../util/text/Text.h"

bool CollectRegistryKeys(HKEY root, const char* path, CList<CRegKeyValue>& list) {
    ScopedRegKey key;
    if (OpenRegKey(root, path, KEY_READ, key)) {
        // Nothing is deleted during the walk, so the indices stay valid.
        CList<CString> names;
        CollectSubkeyNames(key, names);
        key.Close();
        for (POSITION pos = names.GetHeadPosition(); pos;)
            CollectRegistryKeys(root, CString(path) + "\\" + names.GetNext(pos), list);
    }
    list.AddTail(CRegKeyValue(root, path));
    return true;
}

bool IsRegistryKeyPath(const char* path) {
    if (!path[0] || path[0] == '\\')
        return false;
    for (const char* p = path; *p; p = NextChar(p))
        if (*p == '\\' && (p[1] == '\\' || !p[1]))
            return false;
    return true;
}

bool DeleteRegistryTree(HKEY root, const char* path) {
    if (!IsRegistryKeyPath(path))
        return true;
    CList<CRegKeyValue> keys;
    CollectRegistryKeys(root, path, keys);
    for (POSITION pos = keys.GetHeadPosition(); pos;) {
        const CRegKeyValue& key = keys.GetNext(pos);
        DeleteRegKey(key.m_hRoot, key.m_strPath);
    }
    return true;
}
