#pragma once
#include "../app/SetupContext.h"
#include "Completion.h"
#include "InstallOptions.h"
#include "StartMenuGroup.h"

// Send To and desktop shortcuts to the main program, replacing older or conflicting ones.
void CreateShortcuts(SetupContext& context, InstallOptions& options, const char* mainProgramPath);
