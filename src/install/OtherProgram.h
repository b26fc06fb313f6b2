#pragma once
// One folder, one program: the uninstall of a program removes what its record names in its
// folder, and its setup program and settings file would be overwritten by another's. So a
// folder that holds another program's install is not installed into.
#include "../context/SetupContext.h"

// True when folder (a full path) holds the install of a program other than context's: a
// settings file there with another AppTitle, or an uninstall entry of another name whose
// InstallLocation is that folder. other gets that program's display name (or its name).
bool FindOtherProgram(const SetupContext& context, const char* folder, CString& other);
