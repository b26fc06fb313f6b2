#include "KillPoint.h"
#ifdef SETUP_KILL_POINTS
#include <stdlib.h>
#include <windows.h>
#include "Scoped.h"

// Sets the test's "Paused" event and waits for its "Resume" event; nothing when the test made
// neither.
static void Pause(const char* events) {
    char name[MAX_PATH];
    wsprintfA(name, "%sPaused", events);
    ScopedHandle paused(::OpenEventA(EVENT_MODIFY_STATE, FALSE, name));
    wsprintfA(name, "%sResume", events);
    ScopedHandle resume(::OpenEventA(SYNCHRONIZE, FALSE, name));
    if (paused.IsValid() && resume.IsValid() && ::SetEvent(paused))
        ::WaitForSingleObject(resume, INFINITE);
}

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
    char events[MAX_PATH - 8];
    length = ::GetEnvironmentVariableA("SETUP_PAUSE_AFTER_STEP", value, sizeof(value));
    if (length && length < sizeof(value) && passed == atoi(value)) {
        length = ::GetEnvironmentVariableA("SETUP_PAUSE_EVENTS", events, sizeof(events));
        if (length && length < sizeof(events))
            Pause(events);
    }
}
#endif
