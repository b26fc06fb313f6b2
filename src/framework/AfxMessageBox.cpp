#include "AfxMessageBox.h"
#include "AfxWinApp.h"

int AfxMessageBox(const char* text, UINT type, UINT) {
    if ((type & MB_ICONMASK) == 0) {
        UINT buttons = type & MB_TYPEMASK;
        if (buttons == MB_OK || buttons == MB_OKCANCEL)
            type |= MB_ICONEXCLAMATION;
    }
    CWinApp* app = AfxGetApp();
    HWND owner = NULL;
    if (app && app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->m_hWnd) && ::IsWindowVisible(app->m_pMainWnd->m_hWnd))
        owner = app->m_pMainWnd->m_hWnd;
    return ::MessageBoxA(owner, text, app ? app->m_pszAppName : "", type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT) { return AfxMessageBox(AfxLoadString(stringId), type, 0); }

CString AfxLoadString(UINT stringId) {
    CString text;
    char* buffer = text.GetBuffer(1023);
    int length = ::LoadStringA(AfxGetResourceHandle(), stringId, buffer, 1024);
    text.ReleaseBuffer(length > 0 ? length : 0);
    return text;
}
