#pragma once
// "u" from a copy of the program that is not the installed one (the distribution folder, say)
// must not remove the registration and leave the installed files orphaned, nor delete the
// files beside it: the uninstall goes through the installed copy instead.
#include "../context/SetupContext.h"

// The program that the application's uninstall entry names, when its folder is not this
// program's folder. False without an entry (none is written without an uninstall message),
// or when the entry names this folder.
bool FindInstalledCopyElsewhere(const SetupContext& context, CString& program);
// Starts program with "u" ("us" when silent), named as the program to run so that nothing
// searches the command line, and waits for it; false when it cannot be started.
bool RunInstalledUninstall(const char* program, bool silent, DWORD& exitCode);
