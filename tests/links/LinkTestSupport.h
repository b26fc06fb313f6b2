#pragma once
// Helpers of the shortcut tests: reading links back, saved registry values, own message boxes.
#include <windows.h>
#include <string>
#include "context/SetupContext.h"

namespace links_test {

// The target path stored in a .lnk file, read through IShellLinkA; "" when unreadable.
std::string LinkTarget(const std::string& linkPath);

// Puts a registry value back as it was (or removes it) when the object goes.
class SavedRegValue {
public:
    SavedRegValue(HKEY root, const std::string& key, const std::string& name);
    ~SavedRegValue();
    SavedRegValue(const SavedRegValue&) = delete;
    SavedRegValue& operator=(const SavedRegValue&) = delete;
    void SetExpandString(const std::string& text);
    void Remove();

private:
    HKEY m_root;
    std::string m_key, m_name;
    bool m_existed;
    DWORD m_type;
    std::string m_bytes;
};

// Makes a shell folder of the current user or of all users unresolvable while the object lives:
// its "User Shell Folders" entry points at a drive that does not exist.
class UnresolvableFolder {
public:
    UnresolvableFolder(HKEY root, const char* valueName);

private:
    SavedRegValue m_value;
};

// A message box of this process, shown by another of its threads; NULL after the wait.
HWND WaitForOwnMessageBox(DWORD timeoutMs = 20000);

// Runs work on a thread of its own (COM starts uninitialised there) and waits for it,
// dismissing with OK every message box it shows; returns the texts of those boxes.
std::string RunOnThread(void (*work)(void*), void* argument);

// Fills a context as start-up would for an application whose main program is mainSource.
void FillContext(SetupContext& context, const char* product, const char* mainSource);

}  // namespace links_test
