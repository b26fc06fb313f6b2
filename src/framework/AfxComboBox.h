#pragma once
// CComboBox: a combo box control of a dialog.
#include "AfxWnd.h"

class CComboBox : public CWnd {
public:
    int GetCount() const { return Send(CB_GETCOUNT); }
    int GetCurSel() const { return Send(CB_GETCURSEL); }
    int SetCurSel(int index) { return Send(CB_SETCURSEL, index); }
    int AddString(const char* text) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    int InsertString(int index, const char* text) {
        return Send(CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text));
    }
    int DeleteString(int index) { return Send(CB_DELETESTRING, index); }
    // Selects the first item after start that begins with prefix, without regard to case.
    int SelectString(int start, const char* prefix) {
        return Send(CB_SELECTSTRING, start, reinterpret_cast<LPARAM>(prefix));
    }
    void ResetContent() { Send(CB_RESETCONTENT); }
    // The text of item index; empty when there is no such item.
    void GetLBText(int index, CString& text) const;

private:
    int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return static_cast<int>(::SendMessageA(m_hWnd, message, wParam, lParam));
    }
};
