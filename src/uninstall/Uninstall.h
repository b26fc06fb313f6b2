#pragma once
#include "../context/SetupContext.h"

// Removes what an install of context's application created, silently; the setup program
// itself and its folder stay for the self-removal. What finds and runs the uninstall (the
// settings file, the record, the uninstall entry) goes last: an uninstall cut off at any step
// before them is finished by the entry's command. settingsPath is the settings file beside it,
// recordPath its install record, and recorded the record's [Files] entries, whose files go
// with the settings' own. Without a settings file, every uninstall entry naming the program goes.
void RemoveInstallation(const SetupContext& context, const char* settingsPath, const char* recordPath,
                        const CList<CString>& recorded);
