#include "Install.h"
#include "../util/FileSystem.h"
#include "../util/Text.h"
#include "CopyFiles.h"
#include "InstallRecord.h"
#include "MailClient.h"
#include "RegisterUninstall.h"
#include "SavedUninstallEntry.h"
#include "Shortcuts.h"
#include "StepReporter.h"

// The uninstall entry and the record, both or neither: a record is written beside the old
// one, the entry is written with the earlier one saved, and the record takes the old one's
// place last. Failures go into copy's list under the names a report gives them.
static bool RegisterAndRecord(const SetupContext& context, const char* settingsPath, const char* target,
                              const char* uninstallMessage, CopyOutcome& copy) {
    RecordFile record(context, target);
    DWORD error = record.Write(context, uninstallMessage);
    if (error != ERROR_SUCCESS) {
        copy.failures.AddTail(FileFailure{PathFileName(record.Path()), error});
        return false;
    }
    SavedUninstallEntry earlier(context);
    CString failed = UninstallEntryName(context);
    error = RegisterUninstall(context, settingsPath, target, uninstallMessage, &copy.replaced);
    if (error == ERROR_SUCCESS) {
        failed = PathFileName(record.Path());
        error = record.Commit();
    }
    if (error == ERROR_SUCCESS)
        return true;
    earlier.Restore();
    copy.failures.AddTail(FileFailure{failed, error});
    return false;
}

InstallResult InstallApplication(const SetupContext& context, const char* settingsPath, InstallRequest& request,
                                 InstallObserver& screen) {
    StepReporter observer(screen, context.Silent);
    request.targetFolder = EnsureTrailingBackslash(request.targetFolder);
    const CString& target = request.targetFolder;
    CopyOutcome copy;
    if (!CreateDirectoryChain(target, &copy.createdFolders))
        return kInstallFolderFailed;
    CopyFiles(context, settingsPath, target, copy, observer);
    // All or nothing: a run that cannot place every file, the uninstaller, the entry and the
    // record leaves what was there before, an earlier version that still runs and uninstalls.
    if (!copy.failures.IsEmpty() || !copy.uninstallerPlaced ||
        !RegisterAndRecord(context, settingsPath, target, request.uninstallMessage, copy)) {
        UndoCopy(copy);
        observer.FilesInstalled();
        observer.InstallFailed(copy.failures);
        return kInstallUndone;
    }
    DropKeptFiles(copy);
    observer.FilesInstalled();

    // COM is set up once for all the shortcuts of the run.
    LinkSession links;
    CString mainProgram = MainProgramPath(context, target);
    CreateShortcuts(context, request.options, mainProgram, links, observer);
    RegisterMailClient(context, target, mainProgram);
    CreateStartMenuGroup(context, request.options, target, links, observer);
    FinishInstall(context, target, !copy.replaced.IsEmpty(), observer.LinkFailures() > 0, observer);
    if (observer.LinkFailures())
        return kInstallIncomplete;
    return copy.replaced.IsEmpty() ? kInstallFinished : kInstallRestartNeeded;
}
