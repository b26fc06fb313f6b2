#pragma once
#include "../context/SetupContext.h"
#include "InstallObserver.h"

// The completion message (with what notes tells) and the readme, unless silent.
void FinishInstall(const SetupContext& context, const char* targetFolder, const CompletionNotes& notes,
                   InstallObserver& observer);
