#include "HandleRename.h"
#include <winternl.h>

// The build targets Windows XP, whose headers lack these; the values are the system's.
namespace {
const int kFileBasicInformation = 4;
const int kFileRenameInformation = 10;
const int kFileLinkInformation = 11;

struct BasicInformation {
    LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;
    ULONG fileAttributes;
};
struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[1];
};

typedef LONG(NTAPI* SetInformationFile)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
typedef LONG(NTAPI* QueryInformationFile)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
typedef ULONG(NTAPI* StatusToError)(LONG);

template <typename Function>
Function NtCall(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), name)));
}

SetInformationFile SetInformation() {
    static SetInformationFile call = NtCall<SetInformationFile>("NtSetInformationFile");
    return call;
}

DWORD ErrorOf(LONG status) {
    static StatusToError toError = NtCall<StatusToError>("RtlNtStatusToDosError");
    if (status >= 0)
        return ERROR_SUCCESS;
    return toError ? toError(status) : ERROR_GEN_FAILURE;
}
}  // namespace

bool CanRenameThroughHandle() { return SetInformation() != nullptr; }

DWORD RenameThroughHandle(HANDLE file, HANDLE folder, const wchar_t* name, bool replace, bool link) {
    if (!SetInformation())
        return ERROR_CALL_NOT_IMPLEMENTED;
    ULONG nameBytes = static_cast<ULONG>(lstrlenW(name) * sizeof(wchar_t));
    ULONG size = static_cast<ULONG>(sizeof(RenameInformation)) + nameBytes;
    RenameInformation* info = static_cast<RenameInformation*>(::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, size));
    if (!info)
        return ERROR_NOT_ENOUGH_MEMORY;
    info->replaceIfExists = replace;
    info->rootDirectory = folder;
    info->fileNameLength = nameBytes;
    ::CopyMemory(info->fileName, name, nameBytes);
    IO_STATUS_BLOCK status;
    LONG result = SetInformation()(file, &status, info, size, link ? kFileLinkInformation : kFileRenameInformation);
    ::HeapFree(::GetProcessHeap(), 0, info);
    return ErrorOf(result);
}

DWORD SetAttributesThroughHandle(HANDLE file, DWORD attributes) {
    if (!SetInformation())
        return ERROR_CALL_NOT_IMPLEMENTED;
    BasicInformation basic;
    ::ZeroMemory(&basic, sizeof(basic));  // zero times: left as they are
    basic.fileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    IO_STATUS_BLOCK status;
    return ErrorOf(SetInformation()(file, &status, &basic, sizeof(basic), kFileBasicInformation));
}

DWORD AttributesOfHandle(HANDLE handle) {
    static QueryInformationFile query = NtCall<QueryInformationFile>("NtQueryInformationFile");
    BasicInformation basic;
    IO_STATUS_BLOCK status;
    if (query && query(handle, &status, &basic, sizeof(basic), kFileBasicInformation) >= 0)
        return basic.fileAttributes;
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileInformationByHandle(handle, &info) ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}
