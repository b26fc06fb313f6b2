#pragma once
// CListBox: a list box control of a dialog.
#include "AfxWnd.h"

class CListBox : public CWnd {
public:
    int GetCount() const { return Send(LB_GETCOUNT); }
    int GetCurSel() const { return Send(LB_GETCURSEL); }
    int SetCurSel(int index) { return Send(LB_SETCURSEL, index); }
    int AddString(const char* text) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    void ResetContent() { Send(LB_RESETCONTENT); }
    // The text of line index; empty when there is no such line.
    void GetText(int index, CString& text) const;

private:
    int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return static_cast<int>(::SendMessageA(m_hWnd, message, wParam, lParam));
    }
};
