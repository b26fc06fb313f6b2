#pragma once
#include "../app/SetupContext.h"

// The size of the installed files in KB, rounded up; settingsPath is the settings file that
// was copied beside the setup program.
DWORD InstalledSizeKB(const SetupContext& context, const char* settingsPath, const char* targetFolder);

// Enters the application in the list of installed programs, with the command that runs the
// setup program's copy in targetFolder with "u". Only when uninstallMessage is not empty.
void RegisterUninstall(const SetupContext& context, const char* settingsPath, const char* targetFolder,
                       const char* uninstallMessage);
