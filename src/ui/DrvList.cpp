#include "DrvList.h"
#include "../framework/AfxMemoryDC.h"
#include "../res/resource.h"
#include "CurrentDir.h"
#include "PictureLine.h"

CDrvList::CDrvList() { m_bitmap.LoadBitmap(IDB_DRIVES); }

void CDrvList::Fill() {
    ResetContent();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        char root[4] = {letter, ':', '\\', '\0'};
        CString label;
        if (GetDriveLabel(root, label, FALSE))
            AddString(label);
    }
    SelectString(-1, CurrentDriveText());
}

void CDrvList::DrawItem(LPDRAWITEMSTRUCT item) {
    int index = static_cast<int>(item->itemID);
    if (index < 0)
        return;
    HDC dc = item->hDC;
    int x = item->rcItem.left + 2;
    CMemoryDC strip(dc, m_bitmap.GetSafeHandle());
    CString text;
    GetLBText(index, text);
    // Asked anew at every drawing: a drive that has gone shows the memory-chip picture.
    char root[4] = {text[0], text.GetLength() > 1 ? text[1] : '\0', '\\', '\0'};
    int cell = DrivePictureCell(::GetDriveTypeA(root));

    bool selected = (item->itemState & ODS_SELECTED) != 0;
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    DrawPictureLine(dc, strip.GetSafeHdc(), cell, x, item->rcItem.top, text);
}
