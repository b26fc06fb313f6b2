#include "CopyFiles.h"
#include "../util/FileEntries.h"
#include "../util/FileSystem.h"
#include "../util/SafePath.h"
#include "../util/Text.h"

// CopyFileA, refusing paths that the system would cut or reject as too long.
static BOOL CopyWholePaths(const char* from, const char* to, BOOL failIfExists) {
    if (!FitsMaxPath(from) || !FitsMaxPath(to)) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    return ::CopyFileA(from, to, failIfExists);
}

// The copy rules, each reached with the fewest calls in the common case (a new file):
//   target absent, folder there    CopyFileA (1 call)
//   target folder missing          create it once per run, copy again
//   target present                 clear its attributes (read-only, hidden), copy over it
//   source missing                 skipped silently
//   source and target the same     nothing to do (the installed copy run again)
//   anything else                  the copy's error code
// Under Wine a copy over a read-only file succeeds and keeps the attribute, so an existing
// target is always cleared first, never left to the copy.
namespace {

// Remembers the folders this run tried to create, so that each is tried once.
class FolderMaker {
public:
    bool Make(const CString& folder) {
        for (POSITION pos = m_tried.GetHeadPosition(); pos;)
            if (m_tried.GetNext(pos) == folder)
                return false;
        m_tried.AddTail(folder);
        return CreateDirectoryChain(folder);
    }

private:
    CList<CString> m_tried;
};

bool IsExistsError(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

// Copies source to target, replacing an existing file; ERROR_SUCCESS or the copy's error.
DWORD CopyReplacing(const char* source, const CString& target, FolderMaker& folders) {
    if (CopyWholePaths(source, target, TRUE))
        return ERROR_SUCCESS;
    DWORD error = ::GetLastError();
    if (error == ERROR_PATH_NOT_FOUND && FileExists(source) &&
        folders.Make(target.Left(FindLastChar(target, '\\')))) {
        if (CopyWholePaths(source, target, TRUE))
            return ERROR_SUCCESS;
        error = ::GetLastError();
    }
    if (IsExistsError(error)) {
        if (IsSameFile(source, target))
            return ERROR_SUCCESS;
        ::SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
        if (CopyWholePaths(source, target, FALSE))
            return ERROR_SUCCESS;
        error = ::GetLastError();
    }
    return error;
}

// Returns false when the copy was attempted and failed.
bool CopyEntry(const SetupContext& context, const char* entry, const char* targetFolder, FolderMaker& folders,
               InstallObserver& observer) {
    CString source, target;
    SplitFileEntry(entry, source, target);
    // An entry must not read or write outside its folders.
    if (!IsContainedRelativePath(source) || !IsContainedRelativePath(target))
        return true;
    CString sourcePath = context.ExeFolder + source;
    if (IsSettingsTypeFile(source)) {
        CopyWholePaths(sourcePath, CString(targetFolder) + source, TRUE);
        return true;
    }
    DWORD error = CopyReplacing(sourcePath, CString(targetFolder) + target, folders);
    if (error == ERROR_SUCCESS || !FileExists(sourcePath))
        return true;
    if (HasExtension(source, ".exe"))
        observer.ProgramCopyFailed(source, error);
    return false;
}

}  // namespace

int CopyFiles(const SetupContext& context, const char* settingsPath, const char* targetFolder,
              InstallObserver& observer) {
    FolderMaker folders;
    int failures = 0;
    int position = 0;
    for (POSITION pos = context.FileList.GetHeadPosition(); pos;) {
        if (!CopyEntry(context, context.FileList.GetNext(pos), targetFolder, folders, observer))
            ++failures;
        observer.SetProgress(++position);
    }
    if (CopyReplacing(settingsPath, CString(targetFolder) + PathFileName(settingsPath), folders) != ERROR_SUCCESS)
        ++failures;
    observer.SetProgress(++position);
    if (CopyReplacing(context.ExePath, CString(targetFolder) + PathFileName(context.ExePath), folders) !=
        ERROR_SUCCESS)
        ++failures;
    observer.SetProgress(++position);
    return failures;
}

CString MainProgramPath(const SetupContext& context, const char* targetFolder) {
    if (context.FileList.IsEmpty())
        return CString();
    return CString(targetFolder) + MainProgramSource(context.FileList);
}
