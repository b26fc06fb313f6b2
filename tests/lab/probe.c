// The lab's probe: a program whose only job is to end with the exit code it is built with
// (scripts/lab.sh builds it twice, 64-bit and 32-bit). Any other code means it did not run.
// No C runtime: the one thing it tests is whether code of its bitness runs at all.
#include <windows.h>

#ifndef PROBE_EXIT_CODE
#error "build with -DPROBE_EXIT_CODE=<code> (scripts/lab.sh)"
#endif

void mainCRTStartup(void) { ExitProcess(PROBE_EXIT_CODE); }
