#include "FileEntries.h"
#include "Text.h"

CString MainProgramSource(const CList<CString>& fileList) {
    CString source, target;
    if (!fileList.IsEmpty())
        SplitFileEntry(fileList.GetHead(), source, target);
    return source;
}

CString OldSendToName(const CList<CString>& fileList) { return UpToLast(MainProgramSource(fileList), '.') + "lnk"; }

bool IsSettingsTypeFile(const char* sourcePart) {
    return HasExtension(sourcePart, ".ini") || HasExtension(sourcePart, ".kwd");
}
