#include "AfxListBox.h"

void CListBox::GetText(int index, CString& text) const {
    // LB_GETTEXTLEN may count more than LB_GETTEXT copies (mixed ANSI and Unicode text):
    // it sizes the buffer, the copy's own count gives the length.
    int capacity = Send(LB_GETTEXTLEN, index);
    if (capacity == LB_ERR) {
        text.Empty();
        return;
    }
    int length = Send(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.GetBuffer(capacity)));
    text.ReleaseBuffer(length == LB_ERR ? 0 : length);
}
