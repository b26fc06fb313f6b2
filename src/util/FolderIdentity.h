#pragma once
#include <windows.h>

// True when both paths name the same existing folder, whatever their spelling (letter case,
// short names, a trailing backslash); paths equal as text count as the same folder.
bool IsSameFolder(const char* a, const char* b);
