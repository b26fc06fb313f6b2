#pragma once
#include <windows.h>
#include "../app/SetupContext.h"

// Writes a shortcut file to targetPath through the shell link object. Initialises COM
// once per process (context.ComInitialized) and shows a message for each failing stage.
// Returns the result of the save, or the code of the first step that stopped it.
HRESULT CreateShellLink(SetupContext& context, const char* targetPath, const char* linkPath, const char* description);
