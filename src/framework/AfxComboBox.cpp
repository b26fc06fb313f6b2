#include "AfxComboBox.h"

void CComboBox::GetLBText(int index, CString& text) const {
    // CB_GETLBTEXTLEN may count more than CB_GETLBTEXT copies (mixed ANSI and Unicode text):
    // it sizes the buffer, the copy's own count gives the length.
    int capacity = Send(CB_GETLBTEXTLEN, index);
    if (capacity == CB_ERR) {
        text.Empty();
        return;
    }
    int length = Send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.GetBuffer(capacity)));
    text.ReleaseBuffer(length == CB_ERR ? 0 : length);
}
