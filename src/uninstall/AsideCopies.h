#pragma once
// The setup programs that earlier uninstalls moved aside ("~DSxxxx.tmp", ReserveAsideName) wait
// for the next start of Windows. Until then every run of the program reclaims those in its
// folder that no program holds.

// Deletes the moved-aside copies in folder (which ends with a backslash) that the system's list
// of renames is to delete at the restart and that can be deleted now, and takes their entries
// out of that list. Other programs' entries and copies still in use stay.
void ReclaimMovedAsideCopies(const char* folder);
