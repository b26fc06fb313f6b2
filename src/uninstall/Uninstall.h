#pragma once
#include "../app/SetupContext.h"

// Removes what an install of context's application created, silently; the setup program
// itself and its folder stay for the self-removal. settingsPath is the settings file beside it.
void RemoveInstallation(const SetupContext& context, const char* settingsPath);
