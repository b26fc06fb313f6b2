#include "SavedUninstallEntry.h"
#include <stdlib.h>
#include "../util/Registry.h"
#include "../util/RegistryPaths.h"

static CString EntryPath(const SetupContext& context) { return CString(kUninstallKey) + "\\" + context.AppTitle; }

CString UninstallEntryName(const SetupContext& context) { return "HKLM\\" + EntryPath(context); }

SavedUninstallEntry::SavedUninstallEntry(const SetupContext& context) : m_path(EntryPath(context)), m_existed(false) {
    ScopedRegKey key;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, m_path, KEY_READ, key))
        return;
    m_existed = true;
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof(name), type = 0, size = 0;
        if (::RegEnumValueA(key, index, name, &nameLength, NULL, &type, NULL, &size) != ERROR_SUCCESS)
            break;
        Value value = {name, type, static_cast<BYTE*>(malloc(size ? size : 1)), size};
        if (!value.data || ::RegQueryValueExA(key, name, NULL, NULL, value.data, &value.size) != ERROR_SUCCESS) {
            free(value.data);
            continue;
        }
        m_values.AddTail(value);
    }
}

SavedUninstallEntry::~SavedUninstallEntry() {
    for (POSITION pos = m_values.GetHeadPosition(); pos;)
        free(m_values.GetNext(pos).data);
}

void SavedUninstallEntry::Restore() const {
    if (!m_existed) {
        DeleteRegKey(HKEY_LOCAL_MACHINE, m_path);
        return;
    }
    ScopedRegKey key;
    if (!OpenRegKey(HKEY_LOCAL_MACHINE, m_path, KEY_ALL_ACCESS, key))
        return;
    // Names first, deletions after: no value goes while the key is being enumerated.
    CList<CString> names;
    char name[16384];
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = sizeof(name);
        if (::RegEnumValueA(key, index, name, &nameLength, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        names.AddTail(name);
    }
    for (POSITION pos = names.GetHeadPosition(); pos;)
        ::RegDeleteValueA(key, names.GetNext(pos));
    for (POSITION pos = m_values.GetHeadPosition(); pos;) {
        const Value& value = m_values.GetNext(pos);
        ::RegSetValueExA(key, value.name, 0, value.type, value.data, value.size);
    }
}
