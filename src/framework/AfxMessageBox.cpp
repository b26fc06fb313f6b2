#include "AfxMessageBox.h"
#include "AfxWinApp.h"

int AfxMessageBox(const wchar_t* text, UINT type, UINT) {
    if ((type & MB_ICONMASK) == 0) {
        UINT buttons = type & MB_TYPEMASK;
        if (buttons == MB_OK || buttons == MB_OKCANCEL)
            type |= MB_ICONEXCLAMATION;
    }
    CWinApp* app = AfxGetApp();
    HWND owner = NULL;
    if (app && app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->m_hWnd) && ::IsWindowVisible(app->m_pMainWnd->m_hWnd))
        owner = app->m_pMainWnd->m_hWnd;
    // Wide, so that a program name the code page cannot spell keeps its letters.
    return ::MessageBoxW(owner, text, app ? app->GetAppNameWide() : L"", type);
}

int AfxMessageBox(const char* text, UINT type, UINT helpId) {
    int size = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    wchar_t* wide = new wchar_t[size > 0 ? size : 1];
    wide[0] = L'\0';
    if (size > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide, size);
    int result = AfxMessageBox(wide, type, helpId);
    delete[] wide;
    return result;
}

int AfxMessageBox(UINT stringId, UINT type, UINT) { return AfxMessageBox(AfxLoadString(stringId), type, 0); }

CString AfxLoadString(UINT stringId) {
    CString text;
    char* buffer = text.GetBuffer(1023);
    int length = ::LoadStringA(AfxGetResourceHandle(), stringId, buffer, 1024);
    text.ReleaseBuffer(length > 0 ? length : 0);
    return text;
}
