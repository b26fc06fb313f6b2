#include "CopyFiles.h"
#include "../util/FileEntries.h"
#include "../util/FileSystem.h"
#include "../util/SafePath.h"
#include "../util/Text.h"

// Returns false when the copy was attempted and failed.
static bool CopyEntry(const SetupContext& context, const char* entry, const char* targetFolder,
                      InstallObserver& observer) {
    CString source, target;
    SplitFileEntry(entry, source, target);
    // An entry must not read or write outside its folders.
    if (!IsContainedRelativePath(source) || !IsContainedRelativePath(target))
        return true;
    CString sourcePath = context.ExeFolder + source;
    if (IsSettingsTypeFile(source)) {
        ::CopyFileA(sourcePath, CString(targetFolder) + source, TRUE);
        return true;
    }
    if (!FileExists(sourcePath))
        return true;
    CString targetPath = CString(targetFolder) + target;
    CreateDirectoryChain(targetPath.Left(FindLastChar(targetPath, '\\')));
    ::SetFileAttributesA(targetPath, FILE_ATTRIBUTE_NORMAL);
    if (::CopyFileA(sourcePath, targetPath, FALSE))
        return true;
    DWORD error = ::GetLastError();
    if (HasExtension(source, ".exe"))
        observer.ProgramCopyFailed(source, error);
    return false;
}

int CopyFiles(const SetupContext& context, const char* settingsPath, const char* targetFolder,
              InstallObserver& observer) {
    int failures = 0;
    int position = 0;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        if (!CopyEntry(context, context.FileList.GetNext(pos), targetFolder, observer))
            ++failures;
        observer.SetProgress(++position);
    }
    if (!::CopyFileA(settingsPath, CString(targetFolder) + PathFileName(settingsPath), FALSE))
        ++failures;
    observer.SetProgress(++position);
    if (!::CopyFileA(context.ExePath, CString(targetFolder) + PathFileName(context.ExePath), FALSE))
        ++failures;
    observer.SetProgress(++position);
    return failures;
}

CString MainProgramPath(const SetupContext& context, const char* targetFolder) {
    if (context.FileList.IsEmpty())
        return CString();
    return CString(targetFolder) + MainProgramSource(context.FileList);
}
