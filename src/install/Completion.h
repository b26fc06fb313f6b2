#pragma once
#include "../app/SetupContext.h"
#include "InstallObserver.h"

// The completion message and the readme, unless silent.
void FinishInstall(const SetupContext& context, const char* targetFolder, InstallObserver& observer);
