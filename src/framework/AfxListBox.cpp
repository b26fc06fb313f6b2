#include "AfxListBox.h"

void CListBox::GetText(int index, CString& text) const {
    int length = Send(LB_GETTEXTLEN, index);
    if (length == LB_ERR) {
        text.Empty();
        return;
    }
    Send(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.GetBuffer(length)));
    text.ReleaseBuffer(length);
}
