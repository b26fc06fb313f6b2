#pragma once
// The install record: what the installs into a folder placed, kept beside the setup program's
// copy there, so that the uninstall finds it when the settings file is gone and removes what an
// earlier version placed and a later one no longer lists. It has the settings file's form:
//   [Settings]      AppTitle, Vender, Product, SendTo, Client, UninstMessage (when not empty)
//   [Capabilities]  UrlAssociations, ProgId
//                   as the latest install read them: the names the uninstall removes by
//   [Files]         File0, File1, ...: every file any install placed, each once, as
//                   "source>target" or, where the two are the same, "target"; the latest
//                   install's own entries first, its main program first of all
// Targets are relative to the folder and inside it; .ini and .kwd files are recorded under the
// name the copy gives them. A file an earlier install placed stays in the record while it is in
// the folder, so the record never names more than the latest list and what lies in the folder.
// This module is the record's one owner: its text, its reading, and the rule for what an
// earlier record passes on, for the install and for setupcheck alike.
#include <windows.h>
#include "../framework/AfxList.h"
#include "../framework/AfxString.h"
#include "../util/text/PathSet.h"
#include "../context/SetupContext.h"
#include "../transaction/RunJournal.h"
#include "UninstallerFiles.h"

// The record of the program at exePath: its path up to the last '.', then "REC", as the
// settings file ends in "INF".
CString InstallRecordPath(const char* exePath);
// The name of the settings file's copy beside the copy of the setup program at exePath: the
// program's name up to its last '.', then "INF", so that the copy finds it by the settings
// rule even where the package's settings file, found by its long name, bears another short
// name. Without a '.' in the program's name: settingsPath's own name.
CString InstalledSettingsName(const char* exePath, const char* settingsPath);
// Appends the record's [Files] entries; none without a record.
void ReadRecordedFiles(const char* recordPath, CList<CString>& entries);

// Whether an earlier record's entry stays in the new record: a file this install does not list
// (listed holds the targets it places) that is still in targetFolder. target receives the
// entry's target part. An entry that breaks the path rules is dropped.
bool KeepsEarlierEntry(const char* entry, const PathSet& listed, const char* targetFolder, CString& target);

// The record's text: the names as this install has them, uninstallMessage (the uninstall's
// final message) when not empty, this install's contained targets, then the entries of the
// earlier record that KeepsEarlierEntry keeps.
CString InstallRecordText(const SetupContext& context, const char* targetFolder, const char* uninstallMessage,
                          const CList<CString>& earlier);

// A new record, written beside the old one, flushed to the disk and checked before it takes the
// old one's place, so that a run that fails keeps the earlier record whole.
class RecordFile {
public:
    // The record of the install (files.record).
    explicit RecordFile(const UninstallerFiles& files);
    ~RecordFile();  // takes away a written record that was not committed
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Reads the earlier record and writes the new one (InstallRecordText) beside it;
    // ERROR_SUCCESS only when every byte is written.
    DWORD Write(const SetupContext& context, const char* uninstallMessage);
    // Puts the written record (WrittenBesidePath) in the old one's place by one rename; the old
    // one is kept by journal.
    DWORD Commit(RunJournal& journal);
    const CString& Path() const { return m_path; }

private:
    CString m_folder;
    CString m_path;
    CString m_written;  // the temporary file while it waits
    FolderDoor m_door;  // the record's folder, for the file written beside
};
