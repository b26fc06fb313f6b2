#include "Completion.h"
#include "../framework/AfxString.h"

void FinishInstall(const SetupContext& context, const char* targetFolder, InstallObserver& observer) {
    if (context.Silent)
        return;
    observer.InstallCompleted();
    observer.Open(CString(targetFolder) + "Readme.txt");
}
