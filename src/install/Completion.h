#pragma once
#include "../app/SetupContext.h"
#include "InstallObserver.h"

// The completion message (telling of a restart that finishes the install when restartNeeded)
// and the readme, unless silent.
void FinishInstall(const SetupContext& context, const char* targetFolder, bool restartNeeded,
                   InstallObserver& observer);
