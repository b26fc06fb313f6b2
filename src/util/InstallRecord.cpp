#include "InstallRecord.h"
#include "ProfileSection.h"
#include "Text.h"

CString InstallRecordPath(const char* exePath) { return UpToLast(exePath, '.') + "REC"; }

void ReadRecordedFiles(const char* recordPath, CList<CString>& entries) {
    ReadProfileList(recordPath, kFilesSection, kFilesKeyWord, entries);
}
