#include "HandleDeletion.h"
#include <winternl.h>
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
typedef LONG(NTAPI* NtSetInformationFunction)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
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

// Before Windows Vista the same request goes to the system's own call, there on every system of
// the NT family.
NtSetInformationFunction NtSetInformation() {
    static NtSetInformationFunction call = reinterpret_cast<NtSetInformationFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtSetInformationFile")));
    return call;
}

bool Dispose(HANDLE file) {
    DispositionInfo disposition = {TRUE};
    if (SetInformation())
        return SetInformation()(file, kFileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
    const int kFileDispositionInformation = 13;
    IO_STATUS_BLOCK status;
    if (NtSetInformation() &&
        NtSetInformation()(file, &status, &disposition, sizeof(disposition), kFileDispositionInformation) >= 0)
        return true;
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
}
}  // namespace

bool CanDeleteThroughHandle() { return SetInformation() != nullptr || NtSetInformation() != nullptr; }

HANDLE OpenForDeletion(const char* path) {
    wchar_t wide[MAX_PATH];
    if (!::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    return OpenForDeletion(wide, 0);
}

HANDLE OpenForDeletion(const wchar_t* path, DWORD moreAccess) {
    // Without backup semantics the system opens no directory: a folder standing where a file was
    // installed is not the program's to delete.
    return ::CreateFileW(path, DELETE | FILE_READ_ATTRIBUTES | moreAccess, kShareAll, NULL, OPEN_EXISTING,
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
