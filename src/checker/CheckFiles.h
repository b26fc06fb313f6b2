#pragma once
// The plan of the [Files] and [Group] lists, judged by the install's and uninstall's own rules.
#include "../context/SetupContext.h"
#include "CheckReport.h"

// Paths relative to the install folder of the files an install puts there.
class InstalledFiles {
public:
    void Add(const char* relativePath) { m_paths.AddTail(relativePath); }
    bool Contains(const char* relativePath) const;
    const CList<CString>& Paths() const { return m_paths; }

private:
    CList<CString> m_paths;
};

// Every [Files] entry: copied where, or skipped and why; then the settings file and the program.
void CheckFileList(const SetupContext& context, const char* targetFolder, CheckReport& report,
                   InstalledFiles& installed);
// The Start-menu group and whether each item names an installed file.
void CheckGroup(const SetupContext& context, const char* targetFolder, const InstalledFiles& installed,
                CheckReport& report);
