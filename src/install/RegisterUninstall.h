#pragma once
#include "../context/SetupContext.h"
#include "../util/folder/PendingReplacement.h"
#include "UninstallerFiles.h"

// The size of the installed files in KB, rounded up, the setup program's own files included.
// Files waiting in replaced count as they will be after the restart.
DWORD InstalledSizeKB(const SetupContext& context, const UninstallerFiles& files,
                      const PendingReplacements* replaced = nullptr);

// Enters the application in the list of installed programs, with the command that runs the
// setup program's copy (files.program) with "u". Only when uninstallMessage is not empty. The
// version and size describe the files as they will be after the restart (replaced).
// ERROR_SUCCESS, or the error of the first part of the entry that could not be written.
DWORD RegisterUninstall(const SetupContext& context, const UninstallerFiles& files, const char* uninstallMessage,
                        const PendingReplacements* replaced = nullptr);
