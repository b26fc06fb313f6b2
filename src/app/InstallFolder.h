#pragma once
#include "../context/SetupContext.h"

// The folder proposed for the install, ending with a backslash: the program-files folder +
// Vender + AppTitle, or the folder of an earlier install's uninstall command. Makes the
// program-files folder the current directory on the way.
CString ProposeInstallFolder(const SetupContext& context);
// The program-files folder + Vender + AppTitle, ending with a backslash: the proposal when
// no earlier install is found.
CString DefaultInstallFolder(const SetupContext& context);
