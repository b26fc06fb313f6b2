#include "Completion.h"
#include <shellapi.h>
#include "../framework/AfxMessageBox.h"
#include "../res/resource.h"
#include "../util/SafePath.h"

void FinishInstall(const SetupContext& context, const char* targetFolder) {
    if (context.Silent)
        return;
    AfxMessageBox(IDS_INSTALL_COMPLETE, MB_SYSTEMMODAL | MB_ICONINFORMATION);
    CString readme = CString(targetFolder) + "Readme.txt";
    if (FitsMaxPath(readme))
        ::ShellExecuteA(NULL, "open", readme, NULL, NULL, SW_SHOWNORMAL);
}
