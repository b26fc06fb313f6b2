#pragma once
#include "../app/SetupContext.h"

// Enters the application in the list of installed programs, with the command that runs the
// setup program's copy in targetFolder with "u". Only when uninstallMessage is not empty.
// The size of the installed files in KB, rounded up.
DWORD InstalledSizeKB(const SetupContext& context, const char* targetFolder);

void RegisterUninstall(const SetupContext& context, const char* targetFolder, const char* uninstallMessage);
