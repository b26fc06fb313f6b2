#include "Completion.h"
#include "../framework/AfxString.h"
#include "../util/log/RunLog.h"
#include "../util/text/SafePath.h"

void FinishInstall(const SetupContext& context, const char* targetFolder, const CompletionNotes& notes,
                   InstallObserver& observer) {
    if (context.Silent) {
        RunLogLine("readme: not opened, a silent run opens nothing");
        return;
    }
    observer.InstallCompleted(notes);
    CString readme = CString(targetFolder) + "Readme.txt";
    if (FitsMaxPath(readme))
        observer.Open(readme);
    else
        RunLogPath("readme: not opened, its path is too long: ", readme);
}
