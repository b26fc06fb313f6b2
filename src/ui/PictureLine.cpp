#include "PictureLine.h"

void DrawPictureLine(HDC dc, HDC strip, int cell, int x, int top, const CString& text) {
    ::BitBlt(dc, x, top, 16, 16, strip, cell, 16, SRCAND);
    ::BitBlt(dc, x, top, 16, 16, strip, cell, 0, SRCPAINT);
    ::TextOutA(dc, x + 18, top, text, text.GetLength());
}
