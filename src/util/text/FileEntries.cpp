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

CString InstalledPart(const CString& sourcePart, const CString& targetPart) {
    return IsSettingsTypeFile(sourcePart) ? sourcePart : targetPart;
}

CString MainProgramInstalledPart(const CList<CString>& fileList) {
    CString source, target;
    if (!fileList.IsEmpty())
        SplitFileEntry(fileList.GetHead(), source, target);
    return InstalledPart(source, target);
}
