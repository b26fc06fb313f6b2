#pragma once
#include "../context/SetupContext.h"
#include "Completion.h"
#include "InstallObserver.h"
#include "InstallOptions.h"
#include "ShellLink.h"
#include "StartMenuGroup.h"

// Send To and desktop shortcuts to the main program, replacing older or conflicting ones.
void CreateShortcuts(const SetupContext& context, InstallOptions& options, const char* mainProgramPath,
                     LinkSession& links, InstallObserver& observer);
