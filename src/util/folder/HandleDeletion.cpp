#include "HandleDeletion.h"
#include "../system/Scoped.h"

// The build targets Windows XP, whose headers lack these; the values are the system's.
namespace {
const int kFileBasicInfo = 0;
const int kFileDispositionInfo = 4;

struct BasicInfo {
    LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;
    DWORD fileAttributes;
};
struct DispositionInfo {
    BOOLEAN deleteFile;
};

typedef BOOL(WINAPI* SetInformationFunction)(HANDLE, int, LPVOID, DWORD);
typedef HANDLE(WINAPI* ReOpenFunction)(HANDLE, DWORD, DWORD, DWORD);

template <typename Function>
Function Kernel32Call(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), name)));
}

SetInformationFunction SetInformation() {
    static SetInformationFunction call = Kernel32Call<SetInformationFunction>("SetFileInformationByHandle");
    return call;
}

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Takes the read-only attribute off the file of handle, through a second handle to the same
// file; false when it had none or cannot lose it.
bool ClearReadOnly(HANDLE file) {
    static ReOpenFunction reOpen = Kernel32Call<ReOpenFunction>("ReOpenFile");
    BY_HANDLE_FILE_INFORMATION info;
    if (!reOpen || !::GetFileInformationByHandle(file, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return false;
    ScopedHandle writable(reOpen(file, FILE_WRITE_ATTRIBUTES, kShareAll, FILE_FLAG_OPEN_REPARSE_POINT));
    if (!writable.IsValid())
        return false;
    BasicInfo basic;
    ::ZeroMemory(&basic, sizeof(basic));  // zero times: left as they are
    basic.fileAttributes = info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY;
    if (basic.fileAttributes == 0)
        basic.fileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetInformation()(writable, kFileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

bool Dispose(HANDLE file) {
    DispositionInfo disposition = {TRUE};
    return SetInformation()(file, kFileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}
}  // namespace

bool CanDeleteThroughHandle() { return SetInformation() != nullptr; }

HANDLE OpenForDeletion(const char* path) {
    wchar_t wide[MAX_PATH];
    if (!::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    // Without backup semantics the system opens no directory: a folder standing where a file was
    // installed is not the program's to delete.
    return ::CreateFileW(wide, DELETE | FILE_READ_ATTRIBUTES, kShareAll, NULL, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, NULL);
}

bool DeleteThroughHandle(HANDLE file) {
    if (Dispose(file))
        return true;
    DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED && ClearReadOnly(file) && Dispose(file))
        return true;
    ::SetLastError(error);
    return false;
}
