#pragma once
// CDialog: a modal dialog from a template, with data exchange and a small command map.
#include "AfxList.h"
#include "AfxWnd.h"

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT idTemplate, CWnd* parent = nullptr);

    INT_PTR DoModal();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Lets DrawItem reach the control object attached by DDX_Control.
    void RegisterControl(CWnd* control);

protected:
    typedef void (CDialog::*CommandHandler)();
    struct CommandEntry {
        UINT notifyCode;
        UINT id;
        CommandHandler handler;
    };
    virtual void DoDataExchange(CDataExchange*) {}
    // The command map of the derived dialog; count receives its length.
    virtual const CommandEntry* GetCommandMap(int* count) const;
    // Other messages a dialog handles; returns TRUE when handled, with the result to hand back.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);

    // Set before DoModal: the dialog and its controls are made wide, so that an edit box keeps
    // what is typed or pasted into it whole, letters the code page lacks too.
    bool m_bWideControls;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam);
    BOOL ReflectDrawItem(LPDRAWITEMSTRUCT item);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    CList<CWnd*> m_controls;  // every control attached by DDX_Control, however many
};

// One line per control in DoDataExchange.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
