#pragma once
#include "AfxWnd.h"
#include <commctrl.h>

class CProgressCtrl : public CWnd {
public:
    // Bounds as two 16-bit words.
    void SetRange(short lower, short upper) {
        Remember(lower, upper);
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
    }
    // Full 32-bit bounds, for any number of steps.
    void SetRange32(int lower, int upper) {
        Remember(lower, upper);
        SendMessage(PBM_SETRANGE32, lower, upper);
    }
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position, 0)); }
    // Sets the position only when that changes what the bar draws, its filled width in pixels
    // (computed as the control does): each new position repaints the bar at once, which costs
    // more than copying a small file (about 0.5 ms under Wine, hidden or not).
    void StepTo(int position) {
        if (m_nWidth < 0) {
            RECT client = {};
            GetClientRect(&client);
            m_nWidth = client.right - client.left;
        }
        int filled = m_nUpper > m_nLower ? ::MulDiv(position - m_nLower, m_nWidth, m_nUpper - m_nLower) : 0;
        if (filled == m_nFilled && position != m_nUpper)
            return;  // the last position is always set, so that the bar ends at its range's end
        m_nFilled = filled;
        SetPos(position);
    }

private:
    void Remember(int lower, int upper) {
        m_nLower = lower;
        m_nUpper = upper;
        m_nWidth = -1;
        m_nFilled = -1;
    }
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nWidth = -1;
    int m_nFilled = -1;
};
