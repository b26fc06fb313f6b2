#include "RecordInstall.h"
#include "../util/FileEntries.h"
#include "../util/FileSystem.h"
#include "../util/InstallRecord.h"
#include "../util/PathSet.h"
#include "../util/ProfileSection.h"
#include "../util/SafePath.h"
#include "../util/Scoped.h"
#include "../util/Text.h"

// One line "name=value". The profile reader takes one pair of enclosing quotes away, so a value
// that has such a pair gets another one.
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
    for (POSITION pos = earlier.GetHeadPosition(); pos;) {
        const CString& entry = earlier.GetNext(pos);
        CString source, target;
        SplitFileEntry(entry, source, target);
        // A file that is gone needs no removal; an entry that breaks the rules is dropped.
        if (listed.Contains(target) || !IsContainedRelativePath(source) || !IsContainedRelativePath(target) ||
            !FileExists(folder + target))
            continue;
        AddEntry(text, index, entry);
    }
    return text;
}

void RecordInstall(const SetupContext& context, const char* targetFolder, const char* uninstallMessage) {
    CString path = InstallRecordPath(CString(targetFolder) + PathFileName(context.ExePath));
    CList<CString> earlier;
    ReadRecordedFiles(path, earlier);
    CString text = InstallRecordText(context, targetFolder, uninstallMessage, earlier);
    ScopedHandle file(::CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL));
    if (!file.IsValid())
        return;
    DWORD written = 0;
    ::WriteFile(file, static_cast<const char*>(text), text.GetLength(), &written, NULL);
}
