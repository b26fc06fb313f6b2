#include "AfxDialog.h"
#include "AfxWinApp.h"
#include <string.h>

CDialog::CDialog(UINT idTemplate, CWnd* parent)
    : m_bWideControls(false), m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
    // Without a parent the application's main window owns the dialog, as in MFC.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : NULL;
    CWinApp* app = AfxGetApp();
    if (!owner && app && app->m_pMainWnd && app->m_pMainWnd != this)
        owner = app->m_pMainWnd->m_hWnd;
    // Run from a copy of the template without WS_VISIBLE: the modal loop shows the dialog
    // itself, and a dialog that ends while it initialises is then never seen at all.
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(m_nIDTemplate), MAKEINTRESOURCEA(5));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : NULL;
    const BYTE* original = static_cast<const BYTE*>(loaded ? ::LockResource(loaded) : NULL);
    if (!original)
        return -1;
    DWORD size = ::SizeofResource(module, found);
    BYTE* copy = new BYTE[size];
    memcpy(copy, original, size);
    bool extended = reinterpret_cast<const WORD*>(copy)[1] == 0xFFFF;
    DWORD* style = reinterpret_cast<DWORD*>(copy + (extended ? 12 : 0));
    *style &= ~WS_VISIBLE;
    INT_PTR result =
        m_bWideControls
            ? ::DialogBoxIndirectParamW(module, reinterpret_cast<LPCDLGTEMPLATEW>(copy), owner, DialogProc,
                                        reinterpret_cast<LPARAM>(this))
            : ::DialogBoxIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(copy), owner, DialogProc,
                                        reinterpret_cast<LPARAM>(this));
    delete[] copy;
    m_hWnd = NULL;
    return result;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::RegisterControl(CWnd* control) { m_controls.AddTail(control); }

const CDialog::CommandEntry* CDialog::GetCommandMap(int* count) const {
    *count = 0;
    return nullptr;
}

BOOL CDialog::OnWndMsg(UINT, WPARAM, LPARAM, INT_PTR*) { return FALSE; }

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
        dialog->m_hWnd = hWnd;
    } else {
        dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hWnd, DWLP_USER));
    }
    return dialog ? dialog->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        return OnCommand(wParam);
    case WM_DRAWITEM:
        return ReflectDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    default:
        return OnWndMsg(message, wParam, lParam, &result) ? result : FALSE;
    }
}

BOOL CDialog::OnCommand(WPARAM wParam) {
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    int count = 0;
    const CommandEntry* map = GetCommandMap(&count);
    for (int i = 0; i < count; ++i) {
        if (map[i].id == id && map[i].notifyCode == code) {
            (this->*map[i].handler)();
            return TRUE;
        }
    }
    if (code != BN_CLICKED)
        return FALSE;
    if (id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::ReflectDrawItem(LPDRAWITEMSTRUCT item) {
    for (POSITION pos = m_controls.GetHeadPosition(); pos;) {
        CWnd* control = m_controls.GetNext(pos);
        if (control->m_hWnd == item->hwndItem) {
            control->DrawItem(item);
            return TRUE;
        }
    }
    return FALSE;
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    CWnd control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (pDX->m_bSaveAndValidate)
        control.GetWindowText(value);
    else
        control.SetWindowText(value);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    CWnd control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(control.SendMessage(BM_GETCHECK));
    else
        control.SendMessage(BM_SETCHECK, value);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.m_hWnd)
        return;
    control.Attach(pDX->m_pDlgWnd->GetDlgItem(id).m_hWnd);
    pDX->m_pDlgWnd->RegisterControl(&control);
}
