#pragma once
#include "AfxWnd.h"
#include <commctrl.h>

class CProgressCtrl : public CWnd {
public:
    // Bounds as two 16-bit words.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    // Full 32-bit bounds, for any number of steps.
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, lower, upper); }
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position, 0)); }
};
