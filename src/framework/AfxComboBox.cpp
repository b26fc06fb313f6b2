#include "AfxComboBox.h"

void CComboBox::GetLBText(int index, CString& text) const {
    int length = Send(CB_GETLBTEXTLEN, index);
    if (length == CB_ERR) {
        text.Empty();
        return;
    }
    Send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.GetBuffer(length)));
    text.ReleaseBuffer(length);
}
