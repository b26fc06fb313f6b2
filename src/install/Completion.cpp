#include "Completion.h"
#include "../framework/AfxString.h"
#include "../util/text/SafePath.h"

void FinishInstall(const SetupContext& context, const char* targetFolder, const CompletionNotes& notes,
                   InstallObserver& observer) {
    if (context.Silent)
        return;
    observer.InstallCompleted(notes);
    CString readme = CString(targetFolder) + "Readme.txt";
    if (FitsMaxPath(readme))
        observer.Open(readme);
}
