#include "Install.h"
#include "../util/FileSystem.h"
#include "../util/Text.h"
#include "CopyFiles.h"
#include "MailClient.h"
#include "RecordInstall.h"
#include "RegisterUninstall.h"
#include "Shortcuts.h"
#include "StepReporter.h"

InstallResult InstallApplication(const SetupContext& context, const char* settingsPath, InstallRequest& request,
                                 InstallObserver& screen) {
    StepReporter observer(screen, context.Silent);
    request.targetFolder = EnsureTrailingBackslash(request.targetFolder);
    const CString& target = request.targetFolder;
    CopyOutcome copy;
    if (!CreateDirectoryChain(target, &copy.createdFolders))
        return kInstallFolderFailed;
    CopyFiles(context, settingsPath, target, copy, observer);
    if (!copy.uninstallerPlaced) {
        // An entry whose command cannot run would stay in the list of programs for ever.
        UndoCopy(copy);
        observer.FilesInstalled();
        observer.InstallFailed(copy.failures, true);
        return kInstallUndone;
    }
    RegisterUninstall(context, settingsPath, target, request.uninstallMessage, &copy.replaced);
    RecordInstall(context, target, request.uninstallMessage);
    observer.FilesInstalled();

    // COM is set up once for all the shortcuts of the run.
    LinkSession links;
    CString mainProgram = MainProgramPath(context, target);
    CreateShortcuts(context, request.options, mainProgram, links, observer);
    RegisterMailClient(context, target, mainProgram);
    CreateStartMenuGroup(context, request.options, target, links, observer);
    if (!copy.failures.IsEmpty()) {
        observer.InstallFailed(copy.failures, false);
        return kInstallIncomplete;
    }
    FinishInstall(context, target, !copy.replaced.IsEmpty(), observer);
    if (observer.LinkFailures())
        return kInstallIncomplete;
    return copy.replaced.IsEmpty() ? kInstallFinished : kInstallRestartNeeded;
}
