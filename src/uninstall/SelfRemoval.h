#pragma once

// Arranges the removal of the running setup program after the process has ended: on the
// NT family a deletion at the next system start, elsewhere the removal batch.
void ScheduleSelfRemoval();
// Writes "\DelUS.bat" at the root of the current drive and starts it hidden.
void LaunchRemovalBatch();
