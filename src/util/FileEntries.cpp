#include "FileEntries.h"
#include "../util/Text.h"

CString MainProgramSource(const SetupContext& context) {
    CString source, target;
    if (!context.FileList.IsEmpty())
        SplitFileEntry(context.FileList.GetHead(), source, target);
    return source;
}

CString OldSendToName(const SetupContext& context) { return UpToLast(MainProgramSource(context), '.') + "lnk"; }

bool IsSettingsTypeFile(const char* sourcePart) {
    return HasExtension(sourcePart, ".ini") || HasExtension(sourcePart, ".kwd");
}
