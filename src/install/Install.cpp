#include "Install.h"
#include "../util/folder/FileSystem.h"
#include "../util/folder/FolderPermissions.h"
#include "../util/system/KillPoint.h"
#include "../util/log/RunLog.h"
#include "../util/text/Text.h"
#include "CopyFiles.h"
#include "InstallRecord.h"
#include "../transaction/RunJournal.h"
#include "../transaction/SavedUninstallEntry.h"
#include "Completion.h"
#include "LastSteps.h"
#include "RegisterUninstall.h"
#include "StepReporter.h"

// The record and the uninstall entry, both or neither: the record is written beside the old one
// and takes its place by one rename, then the entry is written (the earlier one is saved in the
// journal), so that an entry never names a folder without its record. Failures go into copy's
// list under the names a report gives them.
static bool RegisterAndRecord(const SetupContext& context, const UninstallerFiles& files, const char* uninstallMessage,
                              RunJournal& journal, CopyOutcome& copy) {
    RecordFile record(files);
    DWORD error = record.Write(context, uninstallMessage);
    if (error == ERROR_SUCCESS)
        error = record.Commit(journal);
    if (error != ERROR_SUCCESS) {
        copy.failures.AddTail(FileFailure{PathFileName(record.Path()), error});
        return false;
    }
    error = RegisterUninstall(context, files, uninstallMessage, &copy.replaced);
    if (error == ERROR_SUCCESS) {
        PassKillPoint();
        return true;
    }
    copy.failures.AddTail(FileFailure{UninstallEntryName(context), error});
    return false;
}

// Everything the run may create or replace: the files, the record and the record's new copy.
static void RunTargets(const SetupContext& context, const UninstallerFiles& files, CList<CString>& targets) {
    CopyTargets(context, files, targets);
    targets.AddTail(files.record);
    targets.AddTail(WrittenBesidePath(files.record));
}

// The files in counts: the log has a line per step, not per file.
static void LogCopy(const SetupContext& context, const CopyOutcome& copy) {
    CString line;
    line.Format("files: %d entries in the settings file, %d new files, %d replaced, %d kept as they were, %d waiting "
                "for the next start of Windows, %d failed, %d entries skipped",
                context.FileList.GetCount(), copy.createdFiles.GetCount(), copy.replacedFiles, copy.keptFiles,
                copy.replaced.Targets().GetCount(), copy.failures.GetCount(), copy.skippedEntries);
    RunLogLine(line);
}

// Gives the folder Program Files' permissions when others can change it (FolderPermissions.h).
// False when it stays open to every user: the completion message says so.
static bool ProtectFolder(const SetupContext& context, const char* target) {
    const OSVERSIONINFOA& os = context.OsVersion;
    bool windows8 = os.dwMajorVersion > 6 || (os.dwMajorVersion == 6 && os.dwMinorVersion >= 2);
    FolderProtection protection = ProtectInstallFolder(target, windows8);
    switch (protection.outcome) {
    case FolderProtection::kAlreadyProtected:
        RunLogLine("install folder: only SYSTEM, Administrators and TrustedInstaller can change it; its permissions "
                   "are left as they are");
        return true;
    case FolderProtection::kProtected:
        RunLogLine("install folder: other users could change it; it now has the permissions of Program Files");
        if (protection.ownerError != ERROR_SUCCESS)
            RunLogFailure("the install folder's owner could not be made Administrators", target, protection.ownerError);
        return true;
    case FolderProtection::kNoPermissions:
        RunLogLine("install folder: its volume keeps no permissions (FAT, exFAT): any user can change the program");
        return false;
    case FolderProtection::kNotOwnFolder:
        RunLogLine("install folder: a volume's root or a link, whose permissions are not the program's: left as "
                   "they are");
        return false;
    case FolderProtection::kNotProtected:
        break;
    }
    RunLogFailure("the install folder's permissions could not be set: whoever could change it still can", target,
                  protection.error);
    return false;
}

// Commits the run in its journal; a journal that cannot say so takes the run back.
static bool IsCompleted(RunJournal& journal, CopyOutcome& copy) {
    DWORD error = journal.Complete(copy.supersededWaiting, copy.replaced.Targets());
    if (error == ERROR_SUCCESS)
        return true;
    copy.failures.AddTail(FileFailure{PathFileName(journal.Path()), error});
    return false;
}

// The install, with what its copy did kept in copy for the run's last line.
static InstallResult Install(const SetupContext& context, const char* settingsPath, InstallRequest& request,
                             InstallObserver& screen, CopyOutcome& copy) {
    request.targetFolder = EnsureTrailingBackslash(request.targetFolder);
    const CString& target = request.targetFolder;
    StepReporter observer(screen, context.Silent, target);
    RunLogPath("install folder used: ", target);
    CString entryKey = UninstallEntryKey(context);
    // A run that an earlier start left half-done in this folder is settled first.
    CList<FileFailure> notRestored;
    RecoveryResult recovery = SettleInterruptedRun(context, target, notRestored);
    switch (recovery) {
    case kRecoveryFailed:
        observer.RecoveryFailed(notRestored);
        return kInstallRecoveryFailed;
    case kRecoveryRefused:
        RunLogPath("refused: a file under the journal's name that this program did not write: ", RunJournalPath(target));
        observer.JournalNotOurs(RunJournalPath(target));
        return kInstallJournalRefused;
    case kNoInterruptedRun:
    case kRecovered:
    case kRecoveredRestart:
        break;
    }
    if (recovery != kNoInterruptedRun)
        RunLogLine("an earlier run ended half-way in the folder was settled");
    if (!CreateDirectoryChain(target, &copy.createdFolders)) {
        DWORD folderError = ::GetLastError();
        RunLogFailure("the install folder could not be created", target, folderError);
        return kInstallFolderFailed;
    }
    PassKillPoint();
    // Before the first file lands: a program file placed in a folder open to all is open too.
    bool folderProtected = ProtectFolder(context, target);

    // Nothing changes in the folder before the journal that takes it back is on the disk.
    CList<CString> targets;
    // The setup program's own files in the folder, named once for every step.
    UninstallerFiles files(context, settingsPath, target);
    RunTargets(context, files, targets);
    // The entry as it is once an earlier run is settled.
    SavedUninstallEntry earlier(context);
    RunJournal journal(target, entryKey);
    OutsideNames names;
    TakeOutsideNames(context, names);
    DWORD error = journal.Begin(targets, copy.createdFolders, earlier, names, LastStepsWord(request.options));
    if (error != ERROR_SUCCESS) {
        copy.failures.AddTail(FileFailure{PathFileName(journal.Path()), error});
        journal.RollBack(notRestored);
        observer.FilesInstalled();
        observer.InstallFailed(copy.failures, notRestored);
        return kInstallUndone;
    }
    CopyFiles(context, files, journal, copy, observer);
    LogCopy(context, copy);
    if (copy.stopped) {
        RunLogLine("cancelled by the user during the copy");
        journal.RollBack(notRestored);
        if (notRestored.IsEmpty()) {
            RunLogLine("the run was taken back: nothing was changed");
            return kInstallCancelled;
        }
        observer.FilesInstalled();
        observer.InstallFailed(copy.failures, notRestored);
        return kInstallUndone;
    }
    // All or nothing: a run that cannot place every file, the uninstaller, the entry and the
    // record leaves what was there before, an earlier version that still runs and uninstalls.
    if (!copy.failures.IsEmpty() || !copy.uninstallerPlaced ||
        !RegisterAndRecord(context, files, request.uninstallMessage, journal, copy) ||
        !IsCompleted(journal, copy)) {
        journal.RollBack(notRestored);
        observer.FilesInstalled();
        observer.InstallFailed(copy.failures, notRestored);
        return kInstallUndone;
    }
    // Committed: from here on the run is finished, by this start or by the next one.
    DWORD scheduled = journal.Finish();
    if (scheduled != ERROR_SUCCESS)
        RunLogFailure("a file in use could not be left to the next start of Windows", target, scheduled);
    RunLogLine(CString("install record and uninstall entry written: ") + UninstallEntryName(context));
    observer.FilesInstalled();
    DoLastSteps(context, target, request.options, observer);
    journal.End();
    // A file found in use may have been freed by now: placed at once, it waits for nothing.
    bool waits = journal.LeftForRestart() > 0;
    CompletionNotes notes = {waits, observer.LinkFailures() > 0, !folderProtected};
    FinishInstall(context, target, notes, observer);
    if (observer.LinkFailures() || scheduled != ERROR_SUCCESS)
        return kInstallIncomplete;
    return waits ? kInstallRestartNeeded : kInstallFinished;
}

InstallResult InstallApplication(const SetupContext& context, const char* settingsPath, InstallRequest& request,
                                 InstallObserver& screen) {
    CopyOutcome copy;
    InstallResult result = Install(context, settingsPath, request, screen, copy);
    // Beside the exit code at the log's end, where a deployment tool's collection looks: a run
    // that ends 0 may still have passed over entries of the package.
    if (copy.skippedEntries > 0) {
        CString line;
        line.Format("%d %s skipped (see the \"skipped:\" lines)", copy.skippedEntries,
                    copy.skippedEntries == 1 ? "entry" : "entries");
        RunLogLine(line);
    }
    return result;
}
