#include "CopyFiles.h"
#include "../util/folder/FileSystem.h"
#include "../util/log/RunLog.h"
#include "../util/text/FileEntries.h"
#include "../util/text/RepeatedTargets.h"
#include "../util/text/SafePath.h"
#include "../util/text/Text.h"
#include "FileCopier.h"
#include "InstallRecord.h"

// The copy rules, each reached with the fewest calls in the common case (a new file):
//   target absent, folder there    CopyFileA (1 call)
//   target folder missing          create it once per run, copy again
//   target present                 kept aside by the run journal (a read-only one loses that
//                                  attribute), then copied; one found when the run began is not
//                                  tried first
//   target in use                  asked about once the rest is copied, then its copy waits
//                                  beside it for the restart (renamed only at the commit)
//   the uninstaller's own files    written beside, flushed, and put in place by one rename
//   (setup program, settings)      (RunJournal::ReplaceWhole): the entry's command never
//                                  finds a missing or cut program
//   source not in the package      skipped silently
//   source there but unreadable    the copy's error code, a failure like any other
//   source and target the same     nothing to do (the installed copy run again)
//   target placed by an earlier one passed over: the first entry the package holds wins
//   the program's or settings' name passed over: the program's own copies take that place
//   anything else                  the copy's error code
// Every change in the folder goes through the journal's door (util/folder/FolderDoor): nothing is
// written, moved or deleted through a link. A run that fails puts the kept files back, one that
// succeeds deletes them (RunJournal). A rename costs no space, so a full disk cannot stop the
// way back.
// Under Wine every name that does not exist costs a scan of its whole folder (the search for
// another letter case), so the replacing path asks for no name it does not need.
namespace {

// Where an entry's file goes; false for one that must not be copied.
bool EntryTargetPath(const char* entry, const CString& targetFolder, CString& source, CString& target) {
    SplitFileEntry(entry, source, target);
    // An entry must not read or write outside its folders.
    if (!IsContainedRelativePath(source) || !IsContainedRelativePath(target))
        return false;
    // Settings-type files go under their source name.
    target = targetFolder + (IsSettingsTypeFile(source) ? source : target);
    return true;
}

// Why the entry places nothing (it leaves its folders, the package lacks its source, or the
// source's path is too long to name a file); null when it placed its file or failed, which the
// failures tell.
const char* CopyEntry(const SetupContext& context, const char* entry, const CString& targetFolder, FileCopier& copier) {
    CString source, target;
    if (!EntryTargetPath(entry, targetFolder, source, target))
        return "it names a file outside the package's or the install's folder";
    bool placed = IsSettingsTypeFile(source) ? copier.PlaceIfAbsent(context.ExeFolder + source, target, source)
                                             : copier.Place(FileCopy{context.ExeFolder + source, target, source,
                                                                     true, false});
    if (placed)
        return nullptr;
    return FitsMaxPath(context.ExeFolder + source) ? "its source is not in the package"
                                                   : "its source's path is too long";
}

// Why repeats passes over entry index.
const char* PassedOver(const RepeatedTargets& repeats, int index) {
    if (repeats.IsOwnFile(index))
        return "it names the setup program or its settings file, which the install places itself";
    return "an earlier entry placed the same file";
}

// One line per entry that placed nothing: an administrator finds the typo in the package.
void LogSkipped(int index, const char* entry, const char* why, CopyOutcome& outcome) {
    ++outcome.skippedEntries;
    CString line;
    line.Format("skipped: File%d=%s: %s", index, entry, why);
    RunLogLine(line);
}

// The setup program and its settings file are the uninstaller: a cut or missing copy of
// either would register an uninstall that cannot run.
bool IsWholeCopy(const char* source, const char* target, const CopyOutcome& outcome) {
    return HasSameContent(source, outcome.replaced.Placed(target));
}

// The user asked to stop: the files in use wait for no question, and the run is taken back.
bool Stopped(InstallObserver& observer, CopyOutcome& outcome) {
    outcome.stopped = observer.StopRequested();
    return outcome.stopped;
}

}  // namespace

void CopyFiles(const SetupContext& context, const UninstallerFiles& files, RunJournal& journal, CopyOutcome& outcome,
               InstallObserver& observer) {
    FileCopier copier(journal, outcome, observer, files.settingsSource);
    // Each file of the folder is placed once: a second copy would put the first one aside
    // over the earlier version's file.
    RepeatedTargets repeats(context.FileList, PathFileName(files.program), PathFileName(files.settings));
    int position = 0;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        const CString& entry = context.FileList.GetNext(pos);
        const char* skipped = repeats.MayPlace(position) ? CopyEntry(context, entry, files.folder, copier)
                                                         : PassedOver(repeats, position);
        if (skipped)
            LogSkipped(position, entry, skipped, outcome);
        else
            repeats.Placed(position);
        observer.SetProgress(++position);
        if (Stopped(observer, outcome))
            return;
    }
    copier.Place(FileCopy{files.settingsSource, files.settings, PathFileName(files.settingsSource), false, true});
    observer.SetProgress(++position);
    copier.Place(FileCopy{files.programSource, files.program, PathFileName(files.programSource), false, true});
    observer.SetProgress(++position);
    if (Stopped(observer, outcome))
        return;

    copier.ResolveFilesInUse();
    outcome.uninstallerPlaced = IsWholeCopy(files.settingsSource, files.settings, outcome) &&
                                IsWholeCopy(files.programSource, files.program, outcome);
}

void CopyTargets(const SetupContext& context, const UninstallerFiles& files, CList<CString>& targets) {
    CString source, target;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;)
        if (EntryTargetPath(context.FileList.GetNext(pos), files.folder, source, target))
            targets.AddTail(target);
    // The uninstaller's files, and the names their new copies wait under.
    const CString* uninstaller[] = {&files.settings, &files.program};
    for (const CString* file : uninstaller) {
        targets.AddTail(*file);
        targets.AddTail(WrittenBesidePath(*file));
    }
}

CString MainProgramPath(const SetupContext& context, const char* targetFolder) {
    if (context.FileList.IsEmpty())
        return CString();
    return CString(targetFolder) + MainProgramSource(context.FileList);
}
