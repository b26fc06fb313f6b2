#pragma once
#include "../framework/AfxDialog.h"
#include "../framework/AfxProgressCtrl.h"
#include "../install/Install.h"
#include "../transaction/RunLock.h"
#include "CopyTime.h"
#include "InstallScreen.h"

// The one window of an interactive install: target folder, shortcut options, OK runs the install.
class CSetupDlg : public CDialog, private InstallScreen {
public:
    explicit CSetupDlg(CWnd* parent = nullptr);

    CProgressCtrl m_progress;
    CString m_strInstallDir;
    int m_bDesktop;
    int m_bStartMenu;
    int m_bAllUsers;
    HICON m_hIcon;
    int m_bSendTo;
    int m_nOutcome;  // the exit status of the run (SetupExitCode)
    CString m_strStartFolder;  // the current folder start-up chose: typed relative folders start there
    // The machine's lock, which an interactive run takes at OK and gives up before it shows
    // anything that waits for a person; a silent run holds it throughout (none: not taken).
    RunLock* m_pRunLock;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // During the copy Cancel asks whether to stop; otherwise it ends the dialog.
    void OnCancel() override;
    const CommandEntry* GetCommandMap(int* count) const override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBrowse();

private:
    void SetProgress(int position) override;
    bool StopRequested() override { return m_copyTime.StopRequested(); }
    void FilesInstalled() override;
    // What waits for a person at the end of an install waits without the lock.
    void InstallCompleted(const CompletionNotes& notes) override;
    void InstallFailed(const CList<FileFailure>& failures, const CList<FileFailure>& notRestored) override;
    void RecoveryFailed(const CList<FileFailure>& notRestored) override;
    void JournalNotOurs(const char* path) override;
    bool HoldRunLock();
    void LetGoOfRunLock();
    void ShowFolderBoxAgain();
    // Asks before an older version replaces a newer one (a silent run goes on); true to go on.
    bool ConfirmedUnlessDowngrade();
    // In a silent run, ends the dialog with exitCode and reports true; false when a person
    // is there to correct the folder.
    bool EndHiddenRun(int exitCode);

    CopyTime m_copyTime;  // on from OK to the end of the install
    static const CommandEntry s_commands[];
};
