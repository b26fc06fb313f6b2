#include "KillPoint.h"
#ifdef SETUP_KILL_POINTS
#include <stdlib.h>
#include <windows.h>

void PassKillPoint() {
    static int passed = 0;
    ++passed;
    // The number of steps passed so far, for a test that wants to know how many a run has.
    char path[MAX_PATH];
    DWORD pathLength = ::GetEnvironmentVariableA("SETUP_KILL_STEPS_FILE", path, sizeof(path));
    if (pathLength && pathLength < sizeof(path)) {
        HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            char text[16];
            DWORD written = 0;
            ::WriteFile(file, text, static_cast<DWORD>(wsprintfA(text, "%d", passed)), &written, NULL);
            ::CloseHandle(file);
        }
    }
    char value[16];
    DWORD length = ::GetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", value, sizeof(value));
    if (length && length < sizeof(value) && passed == atoi(value))
        ::TerminateProcess(::GetCurrentProcess(), kKilledAtStepExitCode);
}
#endif
