#include "DirList.h"
#include "../framework/AfxMemoryDC.h"
#include "../res/resource.h"
#include "CurrentDir.h"
#include "DirListModel.h"
#include "PictureLine.h"

CDirList::CDirList() : m_nCurLevel(0) { m_bitmap.LoadBitmap(IDB_FOLDERS); }

void CDirList::Fill() {
    CList<CString> lines;
    m_nCurLevel = AddPathLines(GetCurrentDir(), lines);
    AddSubfolderLines(lines);
    // Tens of thousands of lines: no repainting until all are in.
    SendMessage(WM_SETREDRAW, FALSE);
    ResetContent();
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        AddString(lines.GetNext(pos));
    SendMessage(WM_SETREDRAW, TRUE);
    ::InvalidateRect(m_hWnd, NULL, TRUE);
    SetCurSel(m_nCurLevel);
}

void CDirList::DrawItem(LPDRAWITEMSTRUCT item) {
    int index = static_cast<int>(item->itemID);
    if (index < 0)
        return;
    HDC dc = item->hDC;
    CMemoryDC strip(dc, m_bitmap.GetSafeHandle());
    CString text;
    GetText(index, text);

    int x = item->rcItem.left + LinePictureLeft(index, m_nCurLevel);
    int cell = LinePicture(index, m_nCurLevel);
    bool highlight = (item->itemState & ODS_SELECTED) && ::GetFocus() == m_hWnd;
    ::SetTextColor(dc, ::GetSysColor(highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(highlight ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    DrawPictureLine(dc, strip.GetSafeHdc(), cell, x, item->rcItem.top, text);
}
