#pragma once
#include "../context/SetupContext.h"
#include "InstallObserver.h"
#include "InstallOptions.h"
#include "ShellLink.h"

// The Start-menu group with one shortcut per [Group] entry; has a folder opened unless silent.
void CreateStartMenuGroup(const SetupContext& context, InstallOptions& options, const char* targetFolder,
                          LinkSession& links, InstallObserver& observer);
