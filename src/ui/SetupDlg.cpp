#include "SetupDlg.h"
#include <shlobj.h>
#include "../app/Downgrade.h"
#include "../app/ExitCode.h"
#include "../app/RefusedFolder.h"
#include "../app/RunLockGate.h"
#include "../app/Settings.h"
#include "../app/TheSetupContext.h"
#include "../framework/AfxWinApp.h"
#include "../install/Install.h"
#include "../install/OtherProgram.h"
#include "../res/resource.h"
#include "../util/text/FileNameCompare.h"
#include "../util/folder/FileSystem.h"
#include "../util/log/RunLog.h"
#include "../util/system/ShellFolder.h"
#include "../util/text/Text.h"
#include "../util/folder/TypedFolder.h"
#include "ChgDir.h"
#include "CurrentDir.h"

const CDialog::CommandEntry CSetupDlg::s_commands[] = {
    {BN_CLICKED, IDC_BROWSE, static_cast<CommandHandler>(&CSetupDlg::OnBrowse)},
};

CSetupDlg::CSetupDlg(CWnd* parent)
    : CDialog(IDD_SETUP, parent), m_bDesktop(1), m_bStartMenu(1), m_bAllUsers(0),
      m_hIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_SETUP) : NULL), m_bSendTo(1), m_nOutcome(kExitNothingDone),
      m_pRunLock(nullptr) {
    // A folder typed or pasted in any script reaches OnOK whole.
    m_bWideControls = true;
}

const CDialog::CommandEntry* CSetupDlg::GetCommandMap(int* count) const {
    *count = sizeof(s_commands) / sizeof(s_commands[0]);
    return s_commands;
}

void CSetupDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_PROGRESS,    m_progress);
    DDX_Text   (pDX, IDC_INSTALL_DIR, m_strInstallDir);
    DDX_Check  (pDX, IDC_DESKTOP,     m_bDesktop);
    DDX_Check  (pDX, IDC_START_MENU,  m_bStartMenu);
    DDX_Check  (pDX, IDC_ALL_USERS,   m_bAllUsers);
    DDX_Check  (pDX, IDC_SEND_TO,     m_bSendTo);
}

BOOL CSetupDlg::OnInitDialog() {
    // The chooser moves the current folder; a typed relative folder means the one start-up set.
    CString current = GetCurrentDir();
    if (current.GetLength() < MAX_PATH)
        m_strStartFolder = current;

    // An earlier all-users install left its shortcut on the all-users desktop.
    CString desktop;
    GetSpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop);
    if (FileExists(EnsureTrailingBackslash(desktop) + TheSetupContext().Product + ".lnk"))
        m_bAllUsers = 1;

    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    if (TheSetupContext().Silent) {
        ShowWindow(SW_HIDE);
        SendMessage(WM_COMMAND, IDOK, 0);
        return FALSE;
    }
    return TRUE;
}

BOOL CSetupDlg::OnWndMsg(UINT message, WPARAM, LPARAM, INT_PTR* result) {
    switch (message) {
    case WM_PAINT:
        if (!IsIconic())
            return FALSE;  // the dialog paints itself
        OnPaint();
        return TRUE;
    case WM_QUERYDRAGICON:
        *result = reinterpret_cast<INT_PTR>(OnQueryDragIcon());
        return TRUE;
    default:
        return FALSE;
    }
}

void CSetupDlg::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    int iconWidth = ::GetSystemMetrics(SM_CXICON);
    int iconHeight = ::GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(&client);
    int x = (client.right - client.left - iconWidth + 1) / 2;
    int y = (client.bottom - client.top - iconHeight + 1) / 2;
    ::DrawIcon(dc, x, y, m_hIcon);
    ::EndPaint(m_hWnd, &paint);
}

HCURSOR CSetupDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }

// The folder box's text in its wide form: read through the code page, a letter it lacks
// would come back as '?' or as a look-alike that names another folder.
static wchar_t* FolderBoxText(HWND box) {
    int length = ::GetWindowTextLengthW(box);
    wchar_t* text = new wchar_t[length + 1];
    text[0] = L'\0';
    ::GetWindowTextW(box, text, length + 1);
    return text;
}

void CSetupDlg::OnOK() {
    if (m_copyTime.IsOn())
        return;  // the install runs: a second OK (Enter) is no new one
    const SetupContext& context = TheSetupContext();
    UpdateData(TRUE);
    TypedFolder typed;
    CString folder;
    wchar_t* text = FolderBoxText(::GetDlgItem(m_hWnd, IDC_INSTALL_DIR));
    TypedFolder::Outcome outcome = typed.Resolve(text, m_strStartFolder, folder);
    if (outcome == TypedFolder::kNotMade || outcome == TypedFolder::kUnnamed) {
        RunLogWide(outcome == TypedFolder::kNotMade ? "refused: the folder could not be made: "
                                                    : "refused: the folder has no name this program can use: ",
                   text);
        FolderRefused(text, outcome == TypedFolder::kNotMade);
    }
    delete[] text;
    if (outcome == TypedFolder::kNotMade || outcome == TypedFolder::kUnnamed) {
        EndHiddenRun(kExitFolderFailed);  // the box stays as typed for a correction
        return;
    }
    m_strInstallDir = folder;

    // Every later step, the uninstall entry and the shortcuts need the full path.
    CString full;
    bool usable = FullFolderPath(EnsureTrailingBackslash(m_strInstallDir), m_strStartFolder, full);
    if (!usable)
        RunLogLine(CString("the folder has no full path this program can use: ") + m_strInstallDir);
    if (usable && IsRefusedInstallFolder(full)) {
        RunLogPath("refused: a drive's root or a system folder: ", full);
        typed.RemoveMadeFolders();
        if (!context.Silent)
            SystemFolderRefused(full);
        EndHiddenRun(kExitFolderFailed);
        return;
    }
    CString other;
    if (usable && FindOtherProgram(context, full, other)) {
        RunLogPath("refused: the folder holds another program's install: ", full);
        RunLogLine(CString("the other program: ") + other);
        typed.RemoveMadeFolders();
        if (!context.Silent)
            OtherProgramInFolder(full, other);
        EndHiddenRun(kExitOtherProgram);
        return;
    }

    if (!ConfirmedUnlessDowngrade()) {
        typed.RemoveMadeFolders();
        return;  // the dialog stays as it was
    }

    // From here to the end of the install the machine is this run's.
    if (!HoldRunLock()) {
        typed.RemoveMadeFolders();
        return;  // the dialog stays as it was
    }
    GetDlgItem(IDC_INSTALL_DIR).ShowWindow(SW_HIDE);
    m_progress.SetRange32(0, context.FileCount + 2);
    if (!context.Silent) {
        m_progress.ShowWindow(SW_SHOW);
        m_copyTime.Begin(m_hWnd);
    }
    InstallRequest request = {usable ? full : EnsureTrailingBackslash(m_strInstallDir),
                              {m_bSendTo != 0, m_bDesktop != 0, m_bStartMenu != 0, m_bAllUsers != 0},
                              AfxGetApp()->GetProfileString("Settings", "UninstMessage", "")};
    InstallResult result =
        usable ? InstallApplication(context, SettingsFilePath(context.ExePath), request, *this) : kInstallFolderFailed;
    LetGoOfRunLock();
    m_copyTime.End();
    m_strInstallDir = request.targetFolder;  // with its backslash, also in the folder box shown again
    m_bAllUsers = request.options.allUsers;
    if (result == kInstallFolderFailed || result == kInstallUndone || result == kInstallCancelled)
        typed.RemoveMadeFolders();  // the folders made for a typed name go with the failed run
    if (result == kInstallCancelled) {
        m_nOutcome = InstallExitCode(result);
        EndDialog(IDCANCEL);
        return;
    }
    // A folder whose journal the program did not write can be left for another one.
    if (result == kInstallFolderFailed || result == kInstallJournalRefused) {
        if (!EndHiddenRun(InstallExitCode(result)))
            ShowFolderBoxAgain();
        return;
    }
    m_nOutcome = InstallExitCode(result);
    CDialog::OnOK();
}

bool CSetupDlg::ConfirmedUnlessDowngrade() {
    CString installed, package;
    if (!FindDowngrade(TheSetupContext(), installed, package))
        return true;
    RunLogLine(CString("downgrade: the installed version ") + installed + " is replaced by this package's " + package);
    if (TheSetupContext().Silent)
        return true;
    bool confirmed = ConfirmDowngrade(installed, package);
    RunLogLine(confirmed ? "downgrade confirmed" : "downgrade declined: nothing was installed");
    return confirmed;
}

bool CSetupDlg::EndHiddenRun(int exitCode) {
    if (!TheSetupContext().Silent)
        return false;
    // Nobody could correct the folder: end the hidden run.
    m_nOutcome = exitCode;
    EndDialog(IDCANCEL);
    return true;
}

void CSetupDlg::ShowFolderBoxAgain() {
    m_progress.ShowWindow(SW_HIDE);
    UpdateData(FALSE);
    GetDlgItem(IDC_INSTALL_DIR).ShowWindow(SW_SHOW);
}

void CSetupDlg::SetProgress(int position) {
    // A silent run never shows the bar; each step would still cost it a repaint request.
    if (TheSetupContext().Silent)
        return;
    m_progress.StepTo(position);
    m_copyTime.Pump();  // the bar is painted, and a click on Cancel is seen
}

void CSetupDlg::OnCancel() {
    if (m_copyTime.IsOn())
        m_copyTime.CancelClicked();
    else
        CDialog::OnCancel();
}

void CSetupDlg::FilesInstalled() {
    m_copyTime.CopyDone();
    ShowWindow(SW_HIDE);
}

bool CSetupDlg::HoldRunLock() {
    if (TheSetupContext().Silent || !m_pRunLock)
        return true;
    return TakeLockAfterConfirmation(*m_pRunLock);
}

void CSetupDlg::LetGoOfRunLock() {
    if (!TheSetupContext().Silent && m_pRunLock)
        m_pRunLock->Release();
}

void CSetupDlg::InstallCompleted(const CompletionNotes& notes) {
    LetGoOfRunLock();
    InstallScreen::InstallCompleted(notes);
}

void CSetupDlg::InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) {
    LetGoOfRunLock();
    InstallScreen::InstallFailed(failures, notRestored);
}

void CSetupDlg::RecoveryFailed(const CList<FileFailure>& notRestored) {
    LetGoOfRunLock();
    InstallScreen::RecoveryFailed(notRestored);
}

void CSetupDlg::JournalNotOurs(const char* path) {
    LetGoOfRunLock();
    InstallScreen::JournalNotOurs(path);
}

void CSetupDlg::OnBrowse() {
    if (m_copyTime.IsOn())
        return;
    CString before = GetCurrentDir();
    UpdateData(TRUE);  // a typed folder and changed boxes survive the chooser
    CChgDir chooser;
    if (chooser.DoModal() == IDOK) {
        // Closing on the folder where it opened keeps the folder text.
        const CString& chosen = chooser.m_strDir;
        if (!SameFileName(chosen, before) && !SameFileName(chosen, before + "\\"))
            m_strInstallDir = chosen;
    }
    m_strInstallDir = EnsureTrailingBackslash(m_strInstallDir);
    UpdateData(FALSE);
}
