#include "CopyTime.h"
#include "../framework/AfxMessageBox.h"
#include "../res/resource.h"
#include "../util/log/RunLog.h"

// Everything the user could change or start while the files go in.
static const int kChoices[] = {IDC_INSTALL_DIR, IDC_PROGRESS, IDC_BROWSE,    IDC_START_MENU,
                               IDC_SEND_TO,     IDC_DESKTOP,  IDC_ALL_USERS, IDOK};

void CopyTime::EnableChoices(BOOL enable) {
    for (int id : kChoices)
        ::EnableWindow(::GetDlgItem(m_hDialog, id), enable);
}

void CopyTime::Begin(HWND dialog) {
    m_hDialog = dialog;
    m_bCopying = true;
    m_bStop = false;
    // A disabled control keeps no focus: Cancel and Escape are what is left.
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDCANCEL)), TRUE);
    EnableChoices(FALSE);
}

void CopyTime::End() {
    if (!m_hDialog)
        return;
    EnableChoices(TRUE);
    m_hDialog = NULL;
    m_bCopying = false;
}

void CopyTime::Pump() {
    MSG message;
    while (::PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the modal loop, which ends on it.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (!::IsDialogMessageW(m_hDialog, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

void CopyTime::CancelClicked() {
    if (!m_bCopying || m_bAsking || m_bStop)
        return;
    m_bAsking = true;
    m_bStop = AfxMessageBox(IDS_CONFIRM_STOP, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    m_bAsking = false;
    RunLogLine(m_bStop ? "Cancel during the copy: stop confirmed" : "Cancel during the copy: the install goes on");
}
