#include "KillPoint.h"
#ifdef SETUP_KILL_POINTS
#include <stdlib.h>
#include <windows.h>

void PassKillPoint() {
    static int passed = 0;
    char value[16];
    DWORD length = ::GetEnvironmentVariableA("SETUP_KILL_AFTER_STEP", value, sizeof(value));
    if (length == 0 || length >= sizeof(value))
        return;
    if (++passed == atoi(value))
        ::TerminateProcess(::GetCurrentProcess(), kKilledAtStepExitCode);
}
#endif
