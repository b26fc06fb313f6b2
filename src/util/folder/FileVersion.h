#pragma once
#include <windows.h>
#include "../../framework/AfxString.h"

// The numeric product version of a program's version resource.
struct FileVersion {
    WORD major;
    WORD minor;
    WORD build;
    WORD revision;
};

// Reads the version resource of the program or library at path without running any of its
// code; false when the file has none (or is no program at all).
bool ReadFileVersion(const char* path, FileVersion& version);
// "major.minor.build.revision", as the list of installed programs shows it.
CString FileVersionText(const FileVersion& version);
