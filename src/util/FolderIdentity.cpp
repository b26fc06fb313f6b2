#include "FolderIdentity.h"
#include "Text.h"

static bool FolderInfo(const char* path, BY_HANDLE_FILE_INFORMATION& info) {
    // A folder opens only with backup semantics; no access is asked for, so nothing is locked.
    HANDLE folder = ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    BOOL read = ::GetFileInformationByHandle(folder, &info);
    ::CloseHandle(folder);
    return read && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSameFolder(const char* a, const char* b) {
    if (EnsureTrailingBackslash(a).CompareNoCase(EnsureTrailingBackslash(b)) == 0)
        return true;
    BY_HANDLE_FILE_INFORMATION x, y;
    return FolderInfo(a, x) && FolderInfo(b, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}
