#pragma once
#include "../app/SetupContext.h"
#include "InstallOptions.h"

// The Start-menu group with one shortcut per [Group] entry; opens a folder unless silent.
void CreateStartMenuGroup(SetupContext& context, InstallOptions& options, const char* targetFolder);
