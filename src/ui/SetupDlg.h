#pragma once
#include "../framework/AfxDialog.h"
#include "../framework/AfxProgressCtrl.h"
#include "../install/Install.h"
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

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    const CommandEntry* GetCommandMap(int* count) const override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBrowse();

private:
    void SetProgress(int position) override;
    void FilesInstalled() override;
    void ShowFolderBoxAgain();
    // Asks before an older version replaces a newer one (a silent run goes on); true to go on.
    bool ConfirmedUnlessDowngrade();
    // In a silent run, ends the dialog with exitCode and reports true; false when a person
    // is there to correct the folder.
    bool EndHiddenRun(int exitCode);

    static const CommandEntry s_commands[];
};
