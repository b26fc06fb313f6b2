#pragma once
#include "../app/SetupContext.h"

// The completion message and the readme, unless silent.
void FinishInstall(const SetupContext& context, const char* targetFolder);
