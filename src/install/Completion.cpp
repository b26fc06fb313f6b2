#include "Completion.h"
#include <shellapi.h>
#include "../framework/AfxMessageBox.h"
#include "../res/resource.h"

void FinishInstall(const SetupContext& context, const char* targetFolder) {
    if (context.Silent)
        return;
    AfxMessageBox(IDS_INSTALL_COMPLETE, MB_SYSTEMMODAL | MB_ICONINFORMATION);
    ::ShellExecuteA(NULL, "open", CString(targetFolder) + "Readme.txt", NULL, NULL, SW_SHOWNORMAL);
}
