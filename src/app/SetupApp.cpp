#include "SetupApp.h"
#include "../framework/AfxMessageBox.h"
#include "../install/InstallRecord.h"
#include "../install/RunJournal.h"
#include "../res/resource.h"
#include "../ui/InstallScreen.h"
#include "../ui/SetupDlg.h"
#include "../uninstall/AsideCopies.h"
#include "../uninstall/SelfRemoval.h"
#include "../uninstall/Uninstall.h"
#include "../uninstall/UninstallMessage.h"
#include "../util/FileSystem.h"
#include "../util/RunLog.h"
#include "../util/SystemPath.h"
#include "../util/Text.h"
#include "CommandLine.h"
#include "DllSearch.h"
#include "ExitCode.h"
#include "InstallFolder.h"
#include "InstalledCopy.h"
#include "PackageNames.h"
#include "RecordedInstall.h"
#include "RunReport.h"
#include "Settings.h"
#include "TheSetupContext.h"

BOOL CSetupApp::InitInstance() {
    SetupContext& context = TheSetupContext();
    context.OsVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    ::GetVersionExA(&context.OsVersion);
    RestrictDllSearchToSystem(context.OsVersion);
    bool ownPath = OwnProgramPath(context.ExePath);
    ReportProgramStart(context);
    if (!ownPath) {
        // Without its own path the program finds neither its settings file nor its files.
        m_nExitCode = kExitFolderUnusable;
        if (ModeFromArgument(m_lpCmdLine) != kModeSilent)
            InstallScreen().FolderNameUnusable(UpToLast(context.ExePath, '\\'));
        return FALSE;
    }
    context.ExeFolder = UpToLast(context.ExePath, '\\');
    // Earlier uninstalls of this folder left their moved-aside copies for the restart; whatever
    // this run is, the ones no program holds any more go now.
    ReclaimMovedAsideCopies(context.ExeFolder);

    m_nExitCode = kExitBrokenPackage;
    LoadSettings(*this, context);
    SetupMode mode = ModeFromArgument(ModeArgument(::GetCommandLineA(), m_lpCmdLine, context.ExePath));
    ReportSettings(context, mode);
    if (!HasUsableNames(context)) {
        if (mode == kModeUninstall && !FileExists(SettingsFilePath(context.ExePath)))
            UninstallWithoutSettings();
        return FALSE;
    }
    m_nExitCode = kExitNothingDone;

    switch (mode) {
    case kModeUninstall:
        if (!UninstallThroughInstalledCopy())
            ConfirmAndUninstall();
        return FALSE;
    case kModeSilent:
        context.Silent = true;
        break;
    case kModeInstall:
        break;
    }
    RunInstall();
    return FALSE;
}

bool CSetupApp::RecoverInterruptedRunIn(const char* folder) {
    const SetupContext& context = TheSetupContext();
    CList<FileFailure> notRestored;
    RecoveryResult result = RecoverInterruptedRun(EnsureTrailingBackslash(folder), PathFileName(context.ExePath),
                                                  notRestored);
    ReportRecovery(folder, result == kRecovered, notRestored);
    if (result != kRecoveryFailed)
        return true;
    m_nExitCode = kExitRecoveryFailed;
    if (!context.Silent)
        InstallScreen().RecoveryFailed(notRestored);
    return false;
}

void CSetupApp::RunInstall() {
    CString proposal = ProposeInstallFolder(TheSetupContext());
    RunLogPath("install folder proposed: ", proposal);
    // The folder of the earlier install first: a run ended half-way there is taken back before
    // anything is shown. (The install settles the folder it is given once more.)
    if (!RecoverInterruptedRunIn(proposal))
        return;
    CSetupDlg dialog;
    dialog.m_strInstallDir = proposal;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    m_nExitCode = dialog.m_nOutcome;
}

bool CSetupApp::UninstallThroughInstalledCopy() {
    CString installed;
    if (!FindInstalledCopyElsewhere(TheSetupContext(), installed))
        return false;
    DWORD code = kExitNothingDone;
    RunLogPath("uninstall runs the installed copy (it writes a log of its own): ", installed);
    if (RunInstalledUninstall(installed, code)) {
        m_nExitCode = static_cast<int>(code);
    } else {
        CString text;
        text.Format(AfxLoadString(IDS_INSTALLED_COPY_MISSING), static_cast<const char*>(installed));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return true;
}

void CSetupApp::UninstallWithoutSettings() {
    SetupContext& context = TheSetupContext();
    if (!LoadRecordedInstall(*this, context)) {
        RunLogLine("nothing to uninstall: no settings file, no install record, no uninstall entry naming this program");
        CString text;
        text.Format(AfxLoadString(IDS_NOTHING_TO_UNINSTALL), static_cast<const char*>(context.ExePath));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_nExitCode = kExitNothingDone;
    ConfirmAndUninstall();
}

void CSetupApp::ConfirmAndUninstall() {
    // A run ended half-way in this folder is settled before anything else is asked or done.
    if (!RecoverInterruptedRunIn(TheSetupContext().ExeFolder))
        return;
    if (AfxMessageBox(IDS_CONFIRM_UNINSTALL, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        RunLogLine("uninstall not confirmed");
        return;
    }
    RunUninstall();
    TheSetupContext().Uninstalled = true;
    m_nExitCode = kExitFinished;
}

void CSetupApp::RunUninstall() {
    const SetupContext& context = TheSetupContext();
    CString message = GetProfileString("Settings", "UninstMessage", kDefaultUninstallMessage);
    CString recordPath = InstallRecordPath(context.ExePath);
    CList<CString> recorded;
    ReadRecordedFiles(recordPath, recorded);
    CString line;
    line.Format("uninstall of %s: %d files listed, %d in the install record", static_cast<const char*>(context.AppTitle),
                context.FileList.GetCount(), recorded.GetCount());
    RunLogLine(line);
    RemoveInstallation(context, SettingsFilePath(context.ExePath), recordPath, recorded);
    RunLogLine("uninstall done: files, entry, registration and shortcuts removed; files in use go at the next start");
    AfxMessageBox(UninstallMessageText(message), MB_OK, 0);
}

int CSetupApp::ExitInstance() {
    int result = CWinApp::ExitInstance();
    ReportExit(TheSetupContext(), result);
    if (TheSetupContext().Uninstalled)
        ScheduleSelfRemoval();
    return result;
}
