#include "DllSearch.h"

void RestrictDllSearchToSystem(const OSVERSIONINFOA& version) {
    // On 6.0 the restriction breaks creating the shell link object.
    if (version.dwMajorVersion == 6 && version.dwMinorVersion == 0)
        return;
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesProc)(DWORD);
    SetDefaultDllDirectoriesProc setDefault = reinterpret_cast<SetDefaultDllDirectoriesProc>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    const DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    if (setDefault)
        setDefault(kSearchSystem32);
}
