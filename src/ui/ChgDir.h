#pragma once
// The folder chooser (template 144). It works on the process's current directory itself and
// leaves it where the user went; OK returns the text of its edit box.
#include "../framework/AfxDialog.h"
#include "DirList.h"
#include "DrvList.h"

class CChgDir : public CDialog {
public:
    explicit CChgDir(CWnd* parent = nullptr);

    CDirList m_dirList;
    CDrvList m_drvList;
    CString m_strDir;  // the result after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    const CommandEntry* GetCommandMap(int* count) const override;

    void OnDriveSelEndOk();
    void OnDirListDblClk();
    // Puts the current directory into the edit box (not into m_strDir).
    void ShowCurrentDir();

private:
    static const CommandEntry s_commands[];
};
