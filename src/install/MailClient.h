#pragma once
#include "../context/SetupContext.h"

// Registers the application as a client of the kind named by Client, and for "Mail" as
// mailto handler with its capabilities.
void RegisterMailClient(const SetupContext& context, const char* targetFolder, const char* mainProgramPath);
