#include "ChgDir.h"
#include "../res/resource.h"
#include "../util/text/FileNameCompare.h"
#include "CurrentDir.h"
#include "DirListModel.h"

const CDialog::CommandEntry CChgDir::s_commands[] = {
    {CBN_SELENDOK, IDC_DRIVE_LIST, static_cast<CommandHandler>(&CChgDir::OnDriveSelEndOk)},
    {LBN_DBLCLK,   IDC_DIR_LIST,   static_cast<CommandHandler>(&CChgDir::OnDirListDblClk)},
};

CChgDir::CChgDir(CWnd* parent) : CDialog(IDD_CHANGE_DIRECTORY, parent) {}

const CDialog::CommandEntry* CChgDir::GetCommandMap(int* count) const {
    *count = sizeof(s_commands) / sizeof(s_commands[0]);
    return s_commands;
}

void CChgDir::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_DIR_LIST,   m_dirList);
    DDX_Control(pDX, IDC_DRIVE_LIST, m_drvList);
    DDX_Text   (pDX, IDC_DIR_EDIT,   m_strDir);
}

BOOL CChgDir::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dirList.Fill();
    m_drvList.Fill();
    ShowCurrentDir();
    return TRUE;
}

void CChgDir::ShowCurrentDir() { GetDlgItem(IDC_DIR_EDIT).SetWindowText(GetCurrentDir()); }

void CChgDir::OnDriveSelEndOk() {
    int sel = m_drvList.GetCurSel();
    CString item;
    m_drvList.GetLBText(sel, item);
    char letter = item[0];
    if (letter >= 'a' && letter <= 'z')
        letter -= 'a' - 'A';

    CString drive;
    if (ChangeDrive(letter - 64) == -1) {
        drive = CurrentDriveText();
        m_drvList.SelectString(-1, drive);
        sel = m_drvList.GetCurSel();
    } else {
        drive = item.Left(2);
    }
    // On a path without a drive letter no item matches: the item keeps its text.
    CString label;
    if (sel >= 0 && GetDriveLabel(drive + "\\", label, TRUE)) {
        m_drvList.DeleteString(sel);
        m_drvList.InsertString(sel, label);
        m_drvList.SetCurSel(sel);
    }
    m_dirList.Fill();
    ShowCurrentDir();
}

void CChgDir::OnDirListDblClk() {
    int sel = m_dirList.GetCurSel();
    CString target;
    if (sel > m_dirList.m_nCurLevel) {
        m_dirList.GetText(sel, target);  // a subfolder, relative to the current directory
    } else {
        CList<CString> lines;
        for (int i = 0; i <= sel; ++i) {
            CString text;
            m_dirList.GetText(i, text);
            lines.AddTail(text);
        }
        target = AncestorPath(lines);
    }
    ChangeDirectory(target);
    m_dirList.Fill();
    ShowCurrentDir();
}

void CChgDir::OnOK() {
    // Enter in the list opens the selected folder; only on the current one does it close.
    if (::GetFocus() == m_dirList.m_hWnd) {
        CString before = GetCurrentDir();
        OnDirListDblClk();
        if (!SameFileName(before, GetCurrentDir()))
            return;
    }
    CDialog::OnOK();
}
