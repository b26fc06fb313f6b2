#pragma once
#include "../framework/AfxString.h"

// Arranges the removal of the running setup program after the process has ended: on the
// NT family a deletion at the next system start, elsewhere the removal batch.
void ScheduleSelfRemoval();
// The same for the program at programPath. The program first moves to a name of its own in
// its folder, and only that name is removed: a setup program installed into the folder again
// before the restart (or before the batch gets going) is kept.
void ScheduleProgramRemoval(const char* programPath);
// A fresh, unused name in the folder of programPath, reserved by an empty file; empty when
// none can be made.
CString ReserveAsideName(const char* programPath);
// Writes "\DelUS.bat" at the root of the current drive and starts it hidden.
void LaunchRemovalBatch(const char* programPath, const char* asidePath);
