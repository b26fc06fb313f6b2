#pragma once
#include "../app/SetupContext.h"
#include "InstallOptions.h"

// Send To and desktop shortcuts to the main program.
void CreateShortcuts(const SetupContext& context, InstallOptions& options, const char* mainProgramPath);
// The Start-menu group with one shortcut per [Group] entry; opens a folder unless silent.
void CreateStartMenuGroup(const SetupContext& context, InstallOptions& options, const char* targetFolder);
// The completion message and the readme, unless silent.
void FinishInstall(const SetupContext& context, const char* targetFolder);
