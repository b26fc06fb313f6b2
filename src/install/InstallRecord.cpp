#include "InstallRecord.h"
#include "../util/text/FileEntries.h"
#include "../util/folder/FileSystem.h"
#include "../util/system/KillPoint.h"
#include "../util/text/ProfileSection.h"
#include "../util/text/SafePath.h"
#include "../util/system/Scoped.h"
#include "../util/text/Text.h"

CString InstallRecordPath(const char* exePath) { return UpToLast(exePath, '.') + "REC"; }

CString InstalledSettingsName(const char* exePath, const char* settingsPath) {
    CString program = PathFileName(exePath);
    if (FindLastChar(program, '.') < 0)
        return PathFileName(settingsPath);
    return UpToLast(program, '.') + "INF";
}

void ReadRecordedFiles(const char* recordPath, CList<CString>& entries) {
    ReadProfileList(recordPath, kFilesSection, kFilesKeyWord, entries);
}

bool KeepsEarlierEntry(const char* entry, const PathSet& listed, const char* targetFolder, CString& target) {
    CString source;
    SplitFileEntry(entry, source, target);
    // A file that is gone needs no removal; an entry that breaks the rules is dropped.
    return !listed.Contains(target) && IsContainedRelativePath(source) && IsContainedRelativePath(target) &&
           FileExists(CString(targetFolder) + target);
}

// One line "name=value". The profile reader (ProfileSection::Get) takes one pair of enclosing
// quotes away, so a value that has such a pair gets another one.
static void AddValue(CString& text, const char* name, const CString& value) {
    int length = value.GetLength();
    bool enclosed = length > 1 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0];
    text += CString(name) + "=" + (enclosed ? "\"" + value + "\"" : value) + "\r\n";
}

// Appended in place: the list may hold tens of thousands of entries.
static void AddEntry(CString& text, int& index, const char* entry) {
    char key[kListKeySize];
    FormatListKey(key, kFilesKeyWord, index++);
    text += key;
    text += '=';
    text += entry;
    text += "\r\n";
}

CString InstallRecordText(const SetupContext& context, const char* targetFolder, const char* uninstallMessage,
                          const CList<CString>& earlier) {
    CString text = "; What the installs into this folder placed; the uninstall removes it and then this file.\r\n"
                   "[Settings]\r\n";
    AddValue(text, "AppTitle", context.AppTitle);
    AddValue(text, "Vender", context.Vender);
    AddValue(text, "Product", context.Product);
    AddValue(text, "SendTo", context.SendTo);
    AddValue(text, "Client", context.Client);
    if (uninstallMessage[0])
        AddValue(text, "UninstMessage", uninstallMessage);
    text += "[Capabilities]\r\n";
    AddValue(text, "UrlAssociations", context.UrlAssociations);
    AddValue(text, "ProgId", context.ProgId);

    text += CString("[") + kFilesSection + "]\r\n";
    int index = 0;
    CString folder(targetFolder);
    CList<CString> placed;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        CString source, target;
        SplitFileEntry(context.FileList.GetNext(pos), source, target);
        // Where the copy puts the file: what the copy skips is not recorded.
        CString installed = InstalledPart(source, target);
        if (!IsContainedRelativePath(source) || !IsContainedRelativePath(installed) ||
            !FitsMaxPath(folder + installed))
            continue;
        if (installed == source)
            AddEntry(text, index, installed);
        else
            AddEntry(text, index, source + ">" + installed);
        if (!earlier.IsEmpty())
            placed.AddTail(installed);
    }
    PathSet listed(placed);  // only needed to merge an earlier record
    CString target;
    for (POSITION pos = earlier.GetHeadPosition(); pos;) {
        const CString& entry = earlier.GetNext(pos);
        if (KeepsEarlierEntry(entry, listed, folder, target))
            AddEntry(text, index, entry);
    }
    return text;
}


RecordFile::RecordFile(const UninstallerFiles& files)
    : m_folder(files.folder), m_path(files.record), m_door(files.folder) {}

RecordFile::~RecordFile() {
    if (!m_written.IsEmpty())
        m_door.Remove(m_written);
}

DWORD RecordFile::Write(const SetupContext& context, const char* uninstallMessage) {
    CList<CString> earlier;
    ReadRecordedFiles(m_path, earlier);
    CString text = InstallRecordText(context, m_folder, uninstallMessage, earlier);
    CString written = WrittenBesidePath(m_path);
    if (!FitsMaxPath(written))
        return ERROR_FILENAME_EXCED_RANGE;
    // A file left there by a run that ended early goes first, through a checked handle; the
    // record is written into a new file, never through a link planted at the name.
    DWORD error;
    ScopedHandle file(m_door.ReplaceWithNew(written, 0, error));
    if (!file.IsValid())
        return error;
    m_written = written;
    DWORD length = static_cast<DWORD>(text.GetLength()), done = 0;
    if (!::WriteFile(file, static_cast<const char*>(text), length, &done, NULL))
        return ::GetLastError();
    // A full disk may take part of the text without an error.
    if (done != length)
        return ERROR_DISK_FULL;
    // On the disk before it takes the old one's place: a power cut never leaves an empty record.
    if (!::FlushFileBuffers(file))
        return ::GetLastError();
    PassKillPoint();
    return ERROR_SUCCESS;
}

DWORD RecordFile::Commit(RunJournal& journal) {
    // The old record is kept as the backup until the run is complete; the new one takes its
    // place by one rename, so that the uninstall never finds the folder without one.
    DWORD error = journal.ReplaceWhole(m_written, m_path);
    if (error == ERROR_SUCCESS)
        m_written.Empty();
    return error;
}
