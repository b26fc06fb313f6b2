#pragma once
// The uninstall entry as an earlier install left it, saved before this install writes its own,
// so that a run that fails puts the earlier one back whole (or none, where there was none).
#include <windows.h>
#include "../context/SetupContext.h"

class SavedUninstallEntry {
public:
    explicit SavedUninstallEntry(const SetupContext& context);
    ~SavedUninstallEntry();
    SavedUninstallEntry(const SavedUninstallEntry&) = delete;
    SavedUninstallEntry& operator=(const SavedUninstallEntry&) = delete;

    // Gives the entry the values it had when this object was made, and only those.
    void Restore() const;

private:
    struct Value {
        CString name;
        DWORD type;
        BYTE* data;
        DWORD size;
    };
    CString m_path;  // below HKEY_LOCAL_MACHINE
    bool m_existed;
    CList<Value> m_values;
};

// The entry's key as a report names it: HKLM\...\Uninstall\AppTitle.
CString UninstallEntryName(const SetupContext& context);
