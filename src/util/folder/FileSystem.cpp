#include "FileSystem.h"
#include <string.h>
#include "../../framework/AfxString.h"
#include "../text/FileNameCompare.h"
#include "../text/SafePath.h"
#include "../system/Scoped.h"
#include "../text/SystemPath.h"
#include "../text/Text.h"

bool FileExists(const char* path) {
    if (!FitsMaxPath(path))
        return false;
    WIN32_FIND_DATAA data;
    ScopedFindHandle find(::FindFirstFileA(path, &data));
    if (!find.IsValid())
        return false;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ULONGLONG FileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!FitsMaxPath(path) || !::GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Appends the next backslash-separated component of *p to out and moves *p past it.
static bool NextComponent(const char*& p, CString& out) {
    while (*p == '\\')
        ++p;
    if (!*p)
        return false;
    const char* start = p;
    while (*p && *p != '\\')
        p = NextChar(p);
    out += CString(start, static_cast<int>(p - start));
    return true;
}

bool CreateDirectoryChain(const char* path, CList<CString>* created) {
    // A cut path would make folders that nothing names: a path too long fails whole.
    if (!FitsMaxPath(path)) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    CString copy(path);
    const char* p = copy;
    CString built;
    if (copy.GetLength() > 2 && p[0] == '\\' && p[1] == '\\') {
        // \\server\share is never created.
        built = "\\\\";
        p += 2;
        NextComponent(p, built);
        built += '\\';
        NextComponent(p, built);
    }
    // Each level is built up to one of these ends, outermost first.
    int ends[MAX_PATH];
    int count = 0;
    for (CString component; NextComponent(p, component); component.Empty()) {
        if (!built.IsEmpty())
            built += '\\';
        built += component;
        if (built[built.GetLength() - 1] != ':')  // a bare drive such as C:
            ends[count++] = built.GetLength();
    }
    // From the innermost level outwards to the first that exists or can be made: a new folder
    // in an existing one, the common case, takes one call.
    int level = count - 1;
    for (; level >= 0; --level) {
        CString folder = built.Left(ends[level]);
        if (::CreateDirectoryA(folder, NULL)) {
            if (created)
                created->AddTail(folder);
            break;
        }
        DWORD error = ::GetLastError();
        if (error == ERROR_PATH_NOT_FOUND && level > 0)
            continue;
        // Already there; or refused, as an existing folder can be to a user who may not write
        // in its parent. A failure reports the creation's error, not the look's after it.
        DWORD attributes = ::GetFileAttributesA(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::SetLastError(error);
            return false;
        }
        break;
    }
    // Then inwards again.
    for (int inner = level + 1; inner < count; ++inner) {
        CString folder = built.Left(ends[inner]);
        if (!::CreateDirectoryA(folder, NULL))
            return false;
        if (created)
            created->AddTail(folder);
    }
    return true;
}

bool FullFolderPath(const char* folder, const char* currentFolder, CString& full) {
    CString before;
    bool moved = currentFolder[0] && CurrentFolderPath(before) && before.GetLength() < MAX_PATH &&
                 ::SetCurrentDirectoryA(currentFolder);
    char* buffer = full.GetBuffer(MAX_PATH);
    DWORD length = ::GetFullPathNameA(folder, MAX_PATH, buffer, NULL);
    bool fits = length > 0 && length < MAX_PATH;
    full.ReleaseBuffer(fits ? static_cast<int>(length) : 0);
    if (moved)
        ::SetCurrentDirectoryA(before);
    return fits;
}

// The identity of a file or folder (volume and index), or false when it cannot be opened. No
// access is asked for, so nothing is locked; folders open only with backup semantics.
static bool FileIdentity(const char* path, BY_HANDLE_FILE_INFORMATION& info) {
    ScopedHandle file(::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL));
    return file.IsValid() && ::GetFileInformationByHandle(file, &info);
}

static bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

bool IsSameFile(const char* first, const char* second) {
    BY_HANDLE_FILE_INFORMATION a, b;
    return FileIdentity(first, a) && FileIdentity(second, b) && SameIdentity(a, b);
}

bool IsSameFolder(const char* first, const char* second) {
    if (SameFileName(EnsureTrailingBackslash(first), EnsureTrailingBackslash(second)))
        return true;
    BY_HANDLE_FILE_INFORMATION a, b;
    return FileIdentity(first, a) && FileIdentity(second, b) && (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           SameIdentity(a, b);
}

static bool ReadWhole(HANDLE file, char* buffer, DWORD size) {
    DWORD read = 0;
    return ::ReadFile(file, buffer, size, &read, NULL) && read == size;
}

bool HasSameContent(const char* first, const char* second) {
    if (!FitsMaxPath(first) || !FitsMaxPath(second))
        return false;
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    ScopedHandle a(::CreateFileA(first, GENERIC_READ, share, NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL));
    ScopedHandle b(::CreateFileA(second, GENERIC_READ, share, NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL));
    if (!a.IsValid() || !b.IsValid())
        return false;
    DWORD highA = 0, highB = 0;
    DWORD sizeA = ::GetFileSize(a, &highA), sizeB = ::GetFileSize(b, &highB);
    if (sizeA == INVALID_FILE_SIZE || sizeA != sizeB || highA != highB)
        return false;
    const DWORD kChunk = 64 * 1024;
    char* bufferA = static_cast<char*>(::HeapAlloc(::GetProcessHeap(), 0, 2 * kChunk));
    if (!bufferA)
        return false;
    char* bufferB = bufferA + kChunk;
    ULONGLONG left = (static_cast<ULONGLONG>(highA) << 32) | sizeA;
    bool same = true;
    while (same && left > 0) {
        DWORD part = left < kChunk ? static_cast<DWORD>(left) : kChunk;
        same = ReadWhole(a, bufferA, part) && ReadWhole(b, bufferB, part) && memcmp(bufferA, bufferB, part) == 0;
        left -= part;
    }
    ::HeapFree(::GetProcessHeap(), 0, bufferA);
    return same;
}
