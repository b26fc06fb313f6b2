#pragma once
#include <windows.h>
#include "../framework/AfxString.h"

// One owner-drawn line of the chooser's lists: a 16 x 16 cell of the picture strip (its mask
// below it, at y = 16) at (x, top), then the text after it in the colours already chosen.
// Pixels outside the picture's shape keep what was there.
void DrawPictureLine(HDC dc, HDC strip, int cell, int x, int top, const CString& text);
