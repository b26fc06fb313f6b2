#include "SelfRemoval.h"
#include <windows.h>
#include "RemovalBatch.h"

const char kRemovalBatchPath[] = "\\DelUS.bat";

void ScheduleSelfRemoval() {
    OSVERSIONINFOA version;
    ::ZeroMemory(&version, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    if (::GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(NULL, path, MAX_PATH);
        ::MoveFileExA(path, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
        return;
    }
    LaunchRemovalBatch();
}

void LaunchRemovalBatch() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    if (WriteRemovalBatch(path, kRemovalBatchPath))
        RunRemovalBatch(kRemovalBatchPath);
}
