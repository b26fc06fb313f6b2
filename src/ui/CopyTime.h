#pragma once
// The setup dialog while its files are copied: every control but Cancel is greyed, the
// dialog's messages are dispatched between files so that a click on Cancel is seen, and that
// click asks whether to stop. The copy runs inside OK's handler, so without the dispatch the
// dialog's own modal loop would see nothing until the install ended.
#include <windows.h>

class CopyTime {
public:
    CopyTime() : m_hDialog(NULL), m_bCopying(false), m_bAsking(false), m_bStop(false) {}

    // Greys the dialog's controls but Cancel, which takes the keyboard focus.
    void Begin(HWND dialog);
    // The files are in, or the run was taken back: from here to End a Cancel is passed over (the
    // boxes at the end of the run dispatch the dialog's messages).
    void CopyDone() { m_bCopying = false; }
    // Gives the controls back (a run that leaves the dialog open for another try).
    void End();
    bool IsOn() const { return m_hDialog != NULL; }
    // Dispatches the messages waiting for the program's windows.
    void Pump();
    // Cancel, Escape or the close box during the copy: asks, and remembers a Yes.
    void CancelClicked();
    bool StopRequested() const { return m_bStop; }

private:
    void EnableChoices(BOOL enable);

    HWND m_hDialog;
    bool m_bCopying;
    bool m_bAsking;  // the question is open: a second click waits for its answer
    bool m_bStop;
};
