#include "CheckFiles.h"
#include <stdlib.h>
#include "../util/text/FileEntries.h"
#include "../util/text/FileNameCompare.h"
#include "../app/Settings.h"
#include "../util/folder/FileSystem.h"
#include "../util/text/RepeatedTargets.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"
#include "CheckValues.h"

bool InstalledFiles::Contains(const char* relativePath) const {
    for (POSITION pos = m_paths.GetHeadPosition(); pos;)
        if (SameFileName(m_paths.GetNext(pos), relativePath))
            return true;
    return false;
}

// False when the entry places nothing, so that a later entry naming the same file would.
static bool CheckEntry(const SetupContext& context, const char* targetFolder, const CString& key,
                       const CString& entry, bool isMain, CheckReport& report, InstalledFiles& installed) {
    CheckValue(key, entry, report);
    CString source, target;
    SplitFileEntry(entry, source, target);
    CString label = key + "=" + entry + ": ";
    if (!IsContainedRelativePath(source) || !IsContainedRelativePath(target)) {
        report.Problem(label + "skipped: the " + (IsContainedRelativePath(source) ? "target" : "source") +
                       " leaves its folder (absolute, drive, leading \\ or /, or ..); neither copied nor removed");
        return false;
    }
    if (!FileExists(context.ExeFolder + source)) {
        report.Problem(label + "skipped: the source " + context.ExeFolder + source + " does not exist");
        return false;
    }
    CString landing = InstalledPart(source, target);
    installed.Add(landing);
    if (IsSettingsTypeFile(source)) {
        report.Line("keep  " + source + " -> " + targetFolder + landing + "  (only when absent: never replaces a copy)");
        if (!SameFileName(source, target))
            report.Problem(label + "a settings-type file (.ini, .kwd) is installed under its source name " + source +
                           ", not " + target + "; the uninstall removes " + source + " (named in the install record) "
                           "and also " + target + ", which the install does not place");
    } else {
        report.Line("copy  " + source + " -> " + targetFolder + landing + (isMain ? "  (main program)" : ""));
    }
    if (isMain && !SameFileName(landing, source))
        report.Problem(label + "the shortcuts, the icon and the mail client name the main program as " + targetFolder +
                       source + ", but it is installed as " + targetFolder + landing);
    return true;
}

// An entry that the install passes over because another copy takes its file; false for the rest.
static bool IsPassedOver(const RepeatedTargets& repeats, int index, const CString& key, const CString& entry,
                         const CList<CString>& fileList, CheckReport& report) {
    if (repeats.IsOwnFile(index)) {
        report.Problem(key + "=" + entry + ": names the setup program or its settings file, which the install "
                       "copies itself (they are the uninstaller); this entry is passed over");
        return true;
    }
    if (repeats.MayPlace(index))
        return false;
    int first = repeats.FirstNaming(index);
    POSITION pos = fileList.GetHeadPosition();
    for (int at = 0; at < first; ++at)
        fileList.GetNext(pos);
    report.Problem(key + "=" + entry + ": names the same file as " + ListKey(kFilesKeyWord, first) + "=" +
                   fileList.GetNext(pos) + " (letter case and / do not tell files apart); only the first is copied");
    return true;
}

void CheckFileList(const SetupContext& context, const char* targetFolder, CheckReport& report,
                   InstalledFiles& installed) {
    report.Heading("Files copied into the install folder");
    if (context.FileList.IsEmpty())
        report.Note("no [Files] entries: no main program, so no shortcuts, icon or version");
    CString settingsName = PathFileName(SettingsFilePath(context.ExePath));
    CString programName = PathFileName(context.ExePath);
    RepeatedTargets repeats(context.FileList, programName, settingsName);
    int index = 0;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos; ++index) {
        CString key = ListKey(kFilesKeyWord, index);
        const CString& entry = context.FileList.GetNext(pos);
        if (!IsPassedOver(repeats, index, key, entry, context.FileList, report) &&
            CheckEntry(context, targetFolder, key, entry, index == 0, report, installed))
            repeats.Placed(index);
    }
    report.Line("copy  " + settingsName + " and " + programName + " -> " + targetFolder + "  (for the uninstall)");
    installed.Add(settingsName);
    installed.Add(programName);
    if (!FileExists(context.ExePath))
        report.Note(programName + " is not in the folder yet: put the setup program beside " + settingsName);
}

void CheckGroup(const SetupContext& context, const char* targetFolder, const InstalledFiles& installed,
                CheckReport& report) {
    if (context.GroupList.IsEmpty()) {
        report.Heading("Start-menu group: none ([Group] has no Item0)");
        return;
    }
    report.Heading("Start-menu group \"" + context.Product + "\" in the Programs folder (the Start-menu box)");
    if (!IsSingleName(context.Product)) {
        report.Problem("Product=" + context.Product + ": not a folder name inside the Programs folder; no group is made");
        return;
    }
    int index = 0;
    for (POSITION pos = context.GroupList.GetHeadPosition(); pos; ++index) {
        CString key = ListKey(kGroupKeyWord, index);
        const CString& item = context.GroupList.GetNext(pos);
        CheckValue(key, item, report);
        CString source, name;
        SplitFileEntry(item, source, name);
        if (!IsContainedRelativePath(name)) {
            report.Problem(key + "=" + item + ": skipped: the shortcut name " + name + " leaves the group folder");
            continue;
        }
        report.Line(name + ".lnk -> " + targetFolder + source);
        if (!installed.Contains(source))
            report.Problem(key + "=" + item + ": the shortcut points at " + source +
                           ", which the install does not put into the install folder");
    }
}
