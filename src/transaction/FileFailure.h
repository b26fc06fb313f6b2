#pragma once
#include <windows.h>
#include "../framework/AfxString.h"

// A file that a run could not place or restore: its name as the settings file gives it (or the
// setup program's and settings file's own names) and the system's error code.
struct FileFailure {
    CString name;
    DWORD error;
};
