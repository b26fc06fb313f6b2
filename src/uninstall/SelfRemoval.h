#pragma once
#include "../framework/AfxString.h"

// Arranges the removal of the running setup program while it still runs, before its final
// message: on the NT family it moves aside at once and goes at the next system start; elsewhere
// the removal batch is written now and started by StartSelfRemoval as the process ends (the
// batch waits for the program to end, and the program must end soon after starting it).
void ArrangeSelfRemoval();
// Starts the removal batch that ArrangeSelfRemoval wrote, if any; called as the process ends.
void StartSelfRemoval();
// The removal of the program at programPath, batch started at once. The program first moves to
// a name of its own in its folder, and only that name is removed: a setup program installed
// into the folder again before the restart (or before the batch gets going) is kept.
void ScheduleProgramRemoval(const char* programPath);
// A fresh, unused name in the folder of programPath, reserved by an empty file; empty when
// none can be made.
CString ReserveAsideName(const char* programPath);
// Writes "\DelUS.bat" at the root of the current drive and starts it hidden.
void LaunchRemovalBatch(const char* programPath, const char* asidePath);
