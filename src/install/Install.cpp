#include "Install.h"
#include "../util/FileSystem.h"
#include "../util/Text.h"
#include "CopyFiles.h"
#include "MailClient.h"
#include "RecordInstall.h"
#include "RegisterUninstall.h"
#include "Shortcuts.h"

InstallResult InstallApplication(const SetupContext& context, const char* settingsPath, InstallRequest& request,
                                 InstallObserver& observer) {
    request.targetFolder = EnsureTrailingBackslash(request.targetFolder);
    const CString& target = request.targetFolder;
    if (!CreateDirectoryChain(target))
        return kInstallFolderFailed;
    int failures = CopyFiles(context, settingsPath, target, observer);
    RegisterUninstall(context, settingsPath, target, request.uninstallMessage);
    RecordInstall(context, target, request.uninstallMessage);
    observer.FilesInstalled();

    // COM is set up once for all the shortcuts of the run.
    LinkSession links;
    CString mainProgram = MainProgramPath(context, target);
    CreateShortcuts(context, request.options, mainProgram, links, observer);
    RegisterMailClient(context, target, mainProgram);
    CreateStartMenuGroup(context, request.options, target, links, observer);
    FinishInstall(context, target, observer);
    return failures ? kInstallCopyFailed : kInstallFinished;
}
