#pragma once
#include "../context/SetupContext.h"
#include "InstallObserver.h"

// The completion message (telling of a restart that finishes the install when restartNeeded,
// and of shortcuts that could not be written when shortcutsMissing) and the readme, unless silent.
void FinishInstall(const SetupContext& context, const char* targetFolder, bool restartNeeded, bool shortcutsMissing,
                   InstallObserver& observer);
