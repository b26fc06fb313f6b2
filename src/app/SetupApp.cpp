#include "SetupApp.h"
#include "../framework/AfxMessageBox.h"
#include "../install/InstallRecord.h"
#include "../transaction/RunJournal.h"
#include "../install/LastSteps.h"
#include "../res/resource.h"
#include "../ui/InstallScreen.h"
#include "../ui/SetupDlg.h"
#include "../uninstall/AsideCopies.h"
#include "../uninstall/FolderLeft.h"
#include "../uninstall/SelfRemoval.h"
#include "../uninstall/Uninstall.h"
#include "../uninstall/UninstallMessage.h"
#include "../util/folder/FileSystem.h"
#include "../util/system/KillPoint.h"
#include "../util/log/RunLog.h"
#include "../util/text/SystemPath.h"
#include "../util/text/Text.h"
#include "CommandLine.h"
#include "DllSearch.h"
#include "ExitCode.h"
#include "InstallFolder.h"
#include "InstalledCopy.h"
#include "RefusedFolder.h"
#include "PackageNames.h"
#include "RecordedInstall.h"
#include "RunReport.h"
#include "Settings.h"
#include "RunLockGate.h"
#include "TheSetupContext.h"
#include "UnspelledSettings.h"
#include "VouchedNames.h"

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
        if (!IsSilentMode(ModeFromArgument(m_lpCmdLine)))
            InstallScreen().FolderNameUnusable(UpToLast(context.ExePath, '\\'));
        return FALSE;
    }
    context.ExeFolder = UpToLast(context.ExePath, '\\');
    if (!TakeLockAtStart(m_runLock, *this, context, IsSilentMode(ModeFromArgument(ModeArgument(
                                                        ::GetCommandLineA(), m_lpCmdLine, context.ExePath))))) {
        m_nExitCode = kExitAlreadyRunning;
        return FALSE;
    }
    // Earlier uninstalls of this folder left their moved-aside copies for the restart; whatever
    // this run is, the ones no program holds any more go now.
    ReclaimMovedAsideCopies(context.ExeFolder);

    m_nExitCode = kExitBrokenPackage;
    LoadSettings(*this, context);
    SetupMode mode = ModeFromArgument(ModeArgument(::GetCommandLineA(), m_lpCmdLine, context.ExePath));
    ReportSettings(context, mode);
    // A silent run, install or uninstall, shows no window and waits for no one.
    context.Silent = IsSilentMode(mode);
    if (RefuseUnspelledSettings(context, IsSilentMode(mode)))
        return FALSE;
    // Outside its folder the uninstall acts only on names an administrator-only source gives.
    if (IsUninstallMode(mode) && FileExists(SettingsFilePath(context.ExePath)))
        UseVouchedNames(context);
    if (!HasUsableNames(context)) {
        if (IsUninstallMode(mode) && !FileExists(SettingsFilePath(context.ExePath)))
            UninstallWithoutSettings();
        return FALSE;
    }
    m_nExitCode = kExitNothingDone;

    switch (mode) {
    case kModeUninstall:
    case kModeQuietUninstall:
        if (!UninstallThroughInstalledCopy())
            ConfirmAndUninstall();
        return FALSE;
    case kModeSilent:
    case kModeInstall:
        break;
    }
    RunInstall();
    return FALSE;
}

bool CSetupApp::RecoverInterruptedRunIn(const char* folder) {
    const SetupContext& context = TheSetupContext();
    CList<FileFailure> notRestored;
    CString settled = EnsureTrailingBackslash(folder);
    RecoveryResult result = SettleInterruptedRun(context, settled, notRestored);
    ReportRecovery(folder, result == kRecovered || result == kRecoveredRestart, notRestored);
    switch (result) {
    case kRecoveredRestart:
        RunLogLine("a file of the settled run is in use: it is replaced when Windows restarts");
        m_settledForRestart = true;
        return true;
    case kNoInterruptedRun:
    case kRecovered:
        return true;
    case kRecoveryFailed:
        m_nExitCode = kExitRecoveryFailed;
        if (!context.Silent) {
            m_runLock.Release();
            InstallScreen().RecoveryFailed(notRestored);
        }
        return false;
    case kRecoveryRefused:
        break;
    }
    m_nExitCode = kExitJournalNotOurs;
    RunLogPath("refused: a file under the journal's name that this program did not write: ", RunJournalPath(settled));
    if (!context.Silent) {
        m_runLock.Release();
        InstallScreen().JournalNotOurs(RunJournalPath(settled));
    }
    return false;
}

void CSetupApp::RunInstall() {
    CString proposal = ProposeInstallFolder(TheSetupContext());
    RunLogPath("install folder proposed: ", proposal);
    // A silent run proposed a drive's root or a system folder changes nothing there; the
    // dialog refuses it at OK.
    CString full;
    if (TheSetupContext().Silent && FullFolderPath(proposal, "", full) && IsRefusedInstallFolder(full)) {
        RunLogPath("refused: a drive's root or a system folder: ", full);
        m_nExitCode = kExitFolderFailed;
        return;
    }
    // The folder of the earlier install first: a run ended half-way there is taken back before
    // anything is shown. (The install settles the folder it is given once more.)
    if (!RecoverInterruptedRunIn(proposal))
        return;
    CSetupDlg dialog;
    dialog.m_strInstallDir = proposal;
    // The dialog waits for a person without the lock, and takes it again at OK.
    if (!TheSetupContext().Silent) {
        m_runLock.Release();
        dialog.m_pRunLock = &m_runLock;
        if (m_settledForRestart)
            AfxMessageBox(IDS_SETTLED_RESTART, MB_OK | MB_ICONINFORMATION);
    }
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    m_nExitCode = dialog.m_nOutcome;
    // What the settled run left for the restart is this start's word too, where it did well.
    if (m_settledForRestart && (m_nExitCode == kExitFinished || m_nExitCode == kExitNothingDone))
        m_nExitCode = kExitRestartNeeded;
}

bool CSetupApp::UninstallThroughInstalledCopy() {
    CString installed;
    if (!FindInstalledCopyElsewhere(TheSetupContext(), installed))
        return false;
    DWORD code = kExitNothingDone;
    // The installed copy takes the lock itself; this run changes nothing more, it only waits.
    m_runLock.Release();
    RunLogPath("uninstall runs the installed copy (it writes a log of its own): ", installed);
    if (RunInstalledUninstall(installed, TheSetupContext().Silent, code)) {
        m_nExitCode = static_cast<int>(code);
    } else if (!TheSetupContext().Silent) {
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
        if (context.Silent)
            return;
        CString text;
        text.Format(AfxLoadString(IDS_NOTHING_TO_UNINSTALL), static_cast<const char*>(context.ExePath));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    UseVouchedNames(context);
    m_nExitCode = kExitNothingDone;
    ConfirmAndUninstall();
}

void CSetupApp::ConfirmAndUninstall() {
    // A run ended half-way in this folder is settled before anything else is asked or done.
    if (!RecoverInterruptedRunIn(TheSetupContext().ExeFolder))
        return;
    if (TheSetupContext().Silent) {
        RunLogLine("silent uninstall: no confirmation is asked");
        RunUninstall();
        return;
    }
    // Nobody else waits while the question does.
    m_runLock.Release();
    if (AfxMessageBox(IDS_CONFIRM_UNINSTALL, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        RunLogLine("uninstall not confirmed");
        return;
    }
    if (!TakeLockAfterConfirmation(m_runLock)) {
        m_nExitCode = kExitAlreadyRunning;
        return;
    }
    // Another run may have worked here while the question waited.
    if (!RecoverInterruptedRunIn(TheSetupContext().ExeFolder))
        return;
    RunUninstall();
}

void CSetupApp::RunUninstall() {
    SetupContext& context = TheSetupContext();
    CString message = GetProfileString("Settings", "UninstMessage", kDefaultUninstallMessage);
    CString settingsPath = SettingsFilePath(context.ExePath);
    CString recordPath = InstallRecordPath(context.ExePath);
    // Without both the installed files are not known: only what the entries say can go.
    bool filesKnown = FileExists(settingsPath) || FileExists(recordPath);
    CList<CString> recorded;
    ReadRecordedFiles(recordPath, recorded);
    CString line;
    line.Format("uninstall of %s: %d files listed, %d in the install record", static_cast<const char*>(context.AppTitle),
                context.FileList.GetCount(), recorded.GetCount());
    RunLogLine(line);
    RemoveInstallation(context, settingsPath, recordPath, recorded);
    // The program's own removal is arranged before anything is shown: a run ended at its final
    // message leaves nothing that would stay for ever.
    ArrangeSelfRemoval();
    context.Uninstalled = true;
    PassKillPoint();
    // What is left to do is to tell a person: the machine is another run's again.
    if (!context.Silent)
        m_runLock.Release();
    // Nothing beside the program in its folder: an uninstall cut off after its record went,
    // finished now. Anything else is what the lost list named, and it stays.
    if (!filesKnown && FolderHoldsMoreThanProgram(context.ExeFolder, context.ExePath)) {
        m_nExitCode = kExitUninstallPartial;
        RunLogPath("uninstall without the list of installed files: the folder was left: ", context.ExeFolder);
        if (context.Silent)
            return;
        CString text;
        text.Format(AfxLoadString(IDS_UNINSTALL_PARTIAL), static_cast<const char*>(context.ExeFolder));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_nExitCode = kExitFinished;
    RunLogLine("uninstall done: files, shortcuts, registration and entry removed; files in use go at the next start");
    // The final message is the product's word to a person; a silent run only logs it.
    if (context.Silent)
        RunLogLine(CString("final message (not shown): ") + UninstallMessageText(message));
    else
        AfxMessageBox(UninstallMessageText(message), MB_OK, 0);
}

int CSetupApp::ExitInstance() {
    int result = CWinApp::ExitInstance();
    ReportExit(TheSetupContext(), result);
    if (TheSetupContext().Uninstalled)
        StartSelfRemoval();
    return result;
}
