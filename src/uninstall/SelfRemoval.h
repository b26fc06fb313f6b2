#pragma once

// Arranges the removal of the running setup program after the process has ended.
void ScheduleSelfRemoval();
