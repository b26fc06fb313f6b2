#include "InstallScreen.h"
#include <shellapi.h>
#include "../framework/AfxMessageBox.h"
#include "../res/resource.h"

void InstallScreen::ProgramCopyFailed(const char* sourcePart, DWORD error) {
    CString text;
    text.Format("%s\n\"%s\" (errcode:%d)", static_cast<const char*>(AfxLoadString(IDS_COPY_FAILED)), sourcePart,
                static_cast<int>(error));
    AfxMessageBox(text, MB_OK);
}

void InstallScreen::LinkStageFailed(const char* message) { AfxMessageBox(message, MB_OK); }

void InstallScreen::InstallCompleted() { AfxMessageBox(IDS_INSTALL_COMPLETE, MB_SYSTEMMODAL | MB_ICONINFORMATION); }

void InstallScreen::Open(const char* path) { ::ShellExecuteA(NULL, "open", path, NULL, NULL, SW_SHOWNORMAL); }
