#pragma once
#include "../app/SetupContext.h"
#include "InstallObserver.h"

// Copies the [Files] entries from ExeFolder into targetFolder (which ends with a backslash),
// then the settings file (settingsPath) and the setup program beside them, reporting the
// position after each. Returns the number of files that should have been copied and were not.
int CopyFiles(const SetupContext& context, const char* settingsPath, const char* targetFolder,
              InstallObserver& observer);

// targetFolder + the source part of the first [Files] entry; empty without entries.
CString MainProgramPath(const SetupContext& context, const char* targetFolder);
