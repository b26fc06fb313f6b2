#pragma once
#include <windows.h>

// Keeps the program from loading DLLs planted beside it (a download folder is a common place
// for a setup program): libraries are then looked up in the system folder only.
void RestrictDllSearchToSystem(const OSVERSIONINFOA& version);
