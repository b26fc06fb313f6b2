#pragma once
// The uninstall entry, the shortcuts to the main program and the mail-client registration,
// judged by the install's and uninstall's own rules.
#include "../framework/AfxWinApp.h"
#include "../context/SetupContext.h"
#include "CheckFiles.h"
#include "CheckReport.h"

void CheckUninstallEntry(const CWinApp& app, const SetupContext& context, CheckReport& report);
void CheckShortcuts(const SetupContext& context, const char* targetFolder, CheckReport& report);
void CheckMailClient(const SetupContext& context, const char* targetFolder, const InstalledFiles& installed,
                     CheckReport& report);
